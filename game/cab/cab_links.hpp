#pragma once
// What the cab asks of components that other parts of the game provide. Each is an interface
// that the providing component inherits besides Component; the cab looks for it where the
// scene puts that component and does nothing when it is not there.
#include <string_view>

namespace lh {

class AudioSource;
class Component;
class GameObject;

// The driving-scene controller on the main camera (the object tagged "MainCamera").
class DrivingSceneLink {
  public:
    virtual ~DrivingSceneLink() = default;
    // The intro's start button was pressed after the engine was started.
    virtual void StartEngine() = 0;
    virtual void SaveGame() = 0;
    virtual void SetNavigation(bool instantiate, bool setActive) = 0;
    // The camera entered (true) or left the cab: its kilometres-left label and cab tint.
    virtual void SetCabView(bool inside) = 0;
};

// The weather component on "Assets/Weather".
class WeatherLink {
  public:
    virtual ~WeatherLink() = default;
    // 0 off, 1 slow, 2 fast.
    virtual void SetWiperSpeed(int speed) = 0;
    // The wiper motor is heard only from the cab.
    virtual void SetWiperSoundMuted(bool muted) = 0;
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

}  // namespace lh
