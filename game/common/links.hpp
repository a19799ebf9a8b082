#pragma once
// The contracts between the game's subsystems. A component that provides one of these
// inherits it beside Component; a caller finds it where the scene puts that component (see
// scene_lookup.hpp) and does nothing when it is not there, so no subsystem includes another's
// headers to call it. Stand-alone: forward declarations and the standard library only.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/math.hpp"

namespace lh {

class AudioClip;
class GameObject;

// The driving-scene controller `Init` on the main camera (the object tagged "MainCamera").
class DrivingSceneLink {
  public:
    virtual ~DrivingSceneLink() = default;
    // The intro's start button was pressed after the engine was started.
    virtual void StartEngine() = 0;
    virtual void SaveGame() = 0;
    // Builds (instantiate) and shows (setActive) the current job's route.
    virtual void SetNavigation(bool instantiate, bool setActive) = 0;
    // The camera entered (true) or left the cab: its kilometres-left label and cab tint.
    virtual void SetCabView(bool inside) = 0;
    // Spawns the current job's trailer at its pick-up (or coupled, as saved). The job is
    // cleared when the trailer cannot be spawned.
    virtual void SpawnTrailer() = 0;
    // The route finished: removes it.
    virtual void FinishJob() = 0;
    // Re-fits the saved accessories of the current truck.
    virtual void SetUpgrade() = 0;
    // Route progress 0..100.
    virtual float RouteProgress() const = 0;
    // After the garage replaced the truck: binds the new one and fits its paint and
    // accessories. The outgoing truck may still be in the scene, destroyed at the frame's end.
    virtual void SetTruck() {}
};

// The weather component on "Assets/Weather".
class WeatherLink {
  public:
    virtual ~WeatherLink() = default;
    // 0 off, 1 slow, 2 fast.
    virtual void SetWiperSpeed(int speed) = 0;
    // The wiper motor is heard only from the cab.
    virtual void SetWiperSoundMuted(bool muted) = 0;
    // After a truck switch: binds the new truck's wipers and windscreen.
    virtual void SetWipers() = 0;
};

// The settings panel's enable handler on "UI/SettingsPanel".
class SettingsPanelLink {
  public:
    virtual ~SettingsPanelLink() = default;
    virtual void SetShowAd(bool show) = 0;
};

// Road assistance on "UI/RescueMenu".
class RoadAssistanceLink {
  public:
    virtual ~RoadAssistanceLink() = default;
    virtual void Rescue(bool rewarded) = 0;
};

// The road-service offer behind the "Wreck" and "FuelRunOut" panel buttons; anywhere in the
// scene.
class RoadServiceLink {
  public:
    virtual ~RoadServiceLink() = default;
    // `button` is "Wreck" or "FuelRunOut".
    virtual void OfferRoadService(std::string_view button) = 0;
};

// The guide arrow "Truck/Arrow": turns towards one object and stays at another's position.
class GuideArrowLink {
  public:
    virtual ~GuideArrowLink() = default;
    virtual void SetLookAtTarget(GameObject* target) = 0;
    virtual void SetFollowTarget(GameObject* target) = 0;
};

// The grants a watched rewarded video pays out. Each is implemented by the subsystem that owns
// the action; the reward dispatch finds it in the scene and does nothing when it is absent.
class JobRewardLink {  // the job board: the offer unlocked by "GetJob"
  public:
    virtual ~JobRewardLink() = default;
    virtual void GetJobFromAd() = 0;
};
class PayoutRewardLink {  // the payout panel: "Double"
  public:
    virtual ~PayoutRewardLink() = default;
    virtual void DoubleReward() = 0;
};
class ServiceRewardLink {  // the stations and road service: "Repair", "Gas", "GasService",
                           // "RepairService"
  public:
    virtual ~ServiceRewardLink() = default;
    virtual void GrantService(std::string_view tag) = 0;
};
class RescueRewardLink {  // road assistance: "Rescue"
  public:
    virtual ~RescueRewardLink() = default;
    virtual void RescueFromAd() = 0;
};

// The in-game menu's map and panels, which other subsystems redraw when what they show changes.
// The menu's header ("UI/SettingsPanel/Header") provides it, and passes every tab switch on to
// each other provider under "UI/SettingsPanel" or "Assets/MenuNavigation" (the job board's map
// hooks in there).
class MenuLink {
  public:
    virtual ~MenuLink() = default;
    // A tab was switched to `tab` (the job board rebuilds its map when it opens).
    virtual void OnMenuChanged(std::string_view tab) = 0;
};

// The cab's hold on the engine after a wreck or an empty tank, on "UI/DashBoard": while it
// holds, the start-stop button refuses to start the engine.
class EngineLockLink {
  public:
    virtual ~EngineLockLink() = default;
    virtual bool IsWreckOrFuelOut() const = 0;
    virtual void SetWreckOrFuelOut(bool locked) = 0;
};

// The fuel gauge on "UI/DashBoard": after a refill its low-fuel notice and its stop on an
// empty tank may come again.
class FuelNoticesLink {
  public:
    virtual ~FuelNoticesLink() = default;
    virtual void RearmFuelNotices() = 0;
};

// A piece of the navigation route: whether its spline is drawn in the driving direction.
class RoutePieceLink {
  public:
    virtual ~RoutePieceLink() = default;
    virtual bool RunsAsDrawn() const = 0;
};

// The rewarded-video requester on "Assets/Ads/RewardedVideo". A watched video grants `tag`
// through the reward links above; `onUnavailable` runs on the main thread when no video could
// be shown, so the screen that asked can say so. A skipped video calls nothing.
class RewardedVideoLink {
  public:
    virtual ~RewardedVideoLink() = default;
    virtual void ShowRewardedVideo(std::string_view tag, std::function<void()> onUnavailable) = 0;
};

// Everything that holds the player's truck (camera rig, touch controls, dashboard, gauges,
// navigation camera): the garage replaced the truck, bind the new one. The old one is hidden
// and destroyed at the end of the frame, so look-ups of active objects find only the new.
class PlayerTruckListener {
  public:
    virtual ~PlayerTruckListener() = default;
    virtual void OnPlayerTruckChanged() = 0;
};

// The garage catalogue on "UI/SettingsPanel/Garage/Garage" (hidden until the tab is shown, so
// look it up with FindIncludingHidden).
class GarageLink {
  public:
    virtual ~GarageLink() = default;
    // Builds the truck and trailer lists where they are missing or the level changed.
    virtual void SetList() = 0;
    // Builds the menu map's model of the truck once (again after a truck switch).
    virtual void SetNavTruck(std::string_view truck) = 0;
};

// The settings menu's quality presets ("QualityLow", "QualityMedium", "QualityHigh"). The
// presets are a static operation of the menu, so it registers itself here when it is built.
using QualityPresetHandler = void (*)(std::string_view preset);
void SetQualityPresetHandler(QualityPresetHandler handler);
QualityPresetHandler GetQualityPresetHandler();

// The driving scene's older interstitial holder on "Assets/Ads/Interstitial", addressed only
// while ads are on (`Prefs::member`): after a map section loaded, and by the delivery panel's
// continue step. Neither asks for an ad.
class InterstitialAdLink {
  public:
    virtual ~InterstitialAdLink() = default;
    virtual void MapLoaded() = 0;
    virtual void ShowAd(bool showLoading) = 0;
};

// The bridge to the platform's advertising service. It makes itself on first use and outlives
// scene loads, so callers reach it through an accessor the ads subsystem registers; until it
// does, GetAdBridge() is null and the request is dropped.
class AdBridgeLink {
  public:
    virtual ~AdBridgeLink() = default;
    // An interstitial of a placement ("inter_risk"), with no callback.
    virtual void ShowInterstitial(std::string_view placement) = 0;
    // The native ad of the start screen's buttons, with no callback, and its removal.
    virtual void ShowNative() = 0;
    virtual void HideNative() = 0;
    // The counting pacer: tag 1..9 owns one counter; every `showCount`-th call shows the
    // interstitial `configId` (the menu's tabs and settings). A bridge without it drops them.
    virtual void ShowCountedInterstitial(int /*countTag*/, int /*showCount*/,
                                         std::string_view /*configId*/) {}
};
using AdBridgeAccessor = AdBridgeLink* (*)();
void SetAdBridgeAccessor(AdBridgeAccessor accessor);
AdBridgeAccessor GetAdBridgeAccessor();
AdBridgeLink* GetAdBridge();

// Told when a rewarded video ended without its reward (skipped, failed), so that the button
// that asked for it can be pressed again.
class RewardDeclinedLink {
  public:
    virtual ~RewardDeclinedLink() = default;
    virtual void OnRewardDeclined(std::string_view tag) = 0;
};

// The menu's pause handler on "UI/Pause": its tune, and the ramp that brings the game back
// to full speed after a pause.
class PauseMenuLink {
  public:
    virtual ~PauseMenuLink() = default;
    virtual std::shared_ptr<AudioClip> MenuSong() const = 0;
    // Time scale and physics step back to normal over the menu's ramp.
    virtual void RampToFullSpeed() = 0;
};

// The menu map's orbit camera on the Navigation tab's "Nav/RawImage".
class MenuMapLink {
  public:
    virtual ~MenuMapLink() = default;
    // Centre (x, y) in the map camera's plane and zoom as its field of view.
    virtual void SetMapView(float x, float y, float distance) = 0;
    // Centre on a point of the map itself (a city's pin), wherever the map lies.
    virtual void CentreOn(const Vector3& onMap, float distance) = 0;
    // Centre between two points of the map, zoomed in no closer than `distance` and out as
    // far as it takes to see both.
    virtual void Frame(const Vector3& a, const Vector3& b, float distance) = 0;
};

// The cab's views of the trailer (chase camera distance, gauges): told when the trailer was
// delivered or the job cancelled, so they let go of it.
class CabTrailerLink {
  public:
    virtual ~CabTrailerLink() = default;
    virtual void OnTrailerChanged() = 0;
};

}  // namespace lh

namespace lh {

class Material;

// The settings the menu applies through the driving-scene controller on the main camera.
class GraphicsSettingsLink {
  public:
    virtual ~GraphicsSettingsLink() = default;
    // Render-resolution divisor (1, 1.5, 2); saves it.
    virtual void SetResolution(float res) = 0;
    // Re-applies colour grading and bloom from the saved switches.
    virtual void _setPostEffects() = 0;
};

// The touch controls on "UI/Controls".
class TouchControlsLink {
  public:
    virtual ~TouchControlsLink() = default;
    virtual void SetSensitivity(float sensitivity) = 0;
    // 0 buttons, 1 tilt, 2 steering wheel; saves it.
    virtual void ChangeController(int index) = 0;
};

// The on-screen steering wheel "UI/Controls/SteeeringWheel/Steering Wheel".
class SteeringWheelLink {
  public:
    virtual ~SteeringWheelLink() = default;
    // Recomputes the lock angle from the saved sensitivity and resolution.
    virtual void SetChanges() = 0;
};

// The chase camera of the camera rig on the main camera.
class ChaseCameraLink {
  public:
    virtual ~ChaseCameraLink() = default;
    // Off: the chase view stops reacting to drags (a menu is open).
    virtual void SetOrbit(bool on) = 0;
};

// The road surfaces the weather wets, on "Assets/Weather". The quality presets give them a
// cheaper or richer shader; their gloss stays the weather's.
class RoadSurfacesLink {
  public:
    virtual ~RoadSurfacesLink() = default;
    // Every road material gets the shader of that name. False, and nothing changes, when no
    // shader has that name.
    virtual bool SetRoadShader(std::string_view shaderName) = 0;
};

}  // namespace lh
