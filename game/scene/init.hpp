#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/common/links.hpp"
#include "game/scene/nav_record.hpp"
#include "platform/effects/post_profile.hpp"

namespace lh {

class Camera;
class Image;
class Material;
class PostProcessing;
class SkyDome;
class Text;
class VehicleCameraController;
class VehicleController;

// The driving-scene controller on the main camera. It rebuilds the world from the saved
// state when "Main" loads (clock, truck with paint and accessories, the job's trailer, the
// route), runs the fade-in and the engine-start intro, measures the route, keeps lighting
// and post effects in step with the sky, and saves the continuously changing values.
class Init : public Component, public DrivingSceneLink, public GraphicsSettingsLink {
  public:
    using NavPercentage = lh::NavPercentage;

    // Authored on the scene.
    bool setMobileButtons = false;  // true: no intro at start-up
    bool startAnimate = false;
    bool RememberPosition = true;
    bool isInside = false;   // kilometres left go to the in-cab label
    bool isInterior = true;  // tint the cab materials with the fog colour

    // Bound at start-up.
    Ref<SkyDome> sky;
    Ref<VehicleCameraController> vcc;
    Ref<GameObject> truck;
    Ref<GameObject> trailerTransform;
    std::shared_ptr<Material> interior, wheel;
    Ref<PostProcessing> behaviour;
    ColorGradingSettings cgm;

    // Intro.
    bool isEngineStarted = false, isCamActivated = false, isTrailer = false;
    Vector3 animateTo{0, 0, 0};
    float t = 10;

    // Route and its progress.
    Ref<GameObject> _navPath;
    std::string savedPercentage;
    std::vector<NavPercentage> navperc;
    std::string navRecord;  // the saved form of navperc, its buffer kept between saves
    bool _calculatePerc = false;
    float _percTotatlKm = 0;
    float _navPercTotalLength = 0;
    float _navPercFinishedLength = 0;
    float _navYuzde = 0;  // route progress, 0..100
    Ref<Text> KMLeft, KMLeftInside;
    Ref<Image> NavPercImage;

    // Fade-in.
    bool isLoaded = false, isMapSet = false;
    float clor = 1;
    Ref<GameObject> Transition;

    // Lighting and post effects.
    float shortWait = 1;
    bool isEnabled = true;
    bool isColorGradingOn = false, isBloomOn = false;
    float exposure = 0, lerp = 0;
    bool daySet = false, nightSet = false;

    // Creation-time set-up.
    void Awake() override;
    // First-frame set-up.
    void Start() override;
    // Fade-in, then the intro camera.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Start-up and restore.
    void SpawnTrailer() override;
    void SetUpgrade() override;
    void SetTruck() override;

    // Route.
    void SetNavigation(bool instantiate, bool setActive) override;
    void FinishJob() override;
    float RouteProgress() const override { return _navYuzde; }
    // One progress measurement (the progress routine runs it every 3 s).
    void MeasureProgress();

    // Intro.
    void SetStartAnim();
    void StartEngine() override;
    Coroutine StartAnim(float wait, Ref<GameObject> item);
    Coroutine ShakeMotor();

    void SaveGame() override;
    // Seconds of real time between saves while driving, so that a crash or a kill costs at
    // most this much of the drive (and the clock keeps being saved in the menus).
    float autosaveSeconds = 3;
    void SetCabView(bool inside) override;

    // Graphics.
    void LoadSettings();
    void SetResolution(float res) override;
    void _setPostEffects() override;
    void _UpdateReflectionIntensity();
    void RenderCubeMap();

  private:
    // False when something the trailer needs is missing.
    bool TrySpawnTrailer();
    bool PlaceCoupledTrailer(GameObject& trailer);
    bool PlaceWaitingTrailer(GameObject& trailer);
    void ApplyTrailerShader(GameObject& trailer) const;
    void MoveTrailerToTruckLayer(GameObject& trailer) const;
    // Slot: an index of fleet::kAccessorySlots.
    void FitAccessory(int slot, int32_t item) const;
    void BindCabMaterials();
    void PlaceTruck();
    // Steps of the first frame that give up at the first failure; false where they stopped.
    bool FinishStartUp();
    void Fade();
    void IntroCamera();
    Coroutine CalculateLength();
    Coroutine ProgressRoutine();
    Coroutine UpdateReflectionIntensity();
    Coroutine Autosave();
    void AimGuideArrowAtDestination();
    VehicleController* TruckController() const;
    Camera* OwnCamera() const;
    GameObject* TruckChild(std::string_view path) const;

    CoroutineId progressRoutine_;
    CoroutineId lengthRoutine_;
};

}  // namespace lh
