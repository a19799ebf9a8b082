#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

class AudioSource;
class GameObject;
class Image;
class VehicleController;
class WeatherLink;

// The dashboard on "UI/DashBoard": every dashboard and control-panel button calls OnClick with
// its own name. Also holds the cab state other components share: indicators, wipers, cruise
// control and whether a wreck or an empty tank keeps the engine off.
class DashboardButtons : public Component, public EngineLockLink, public PlayerTruckListener {
  public:
    Ref<VehicleController> carController;
    Ref<GameObject> trailer;
    // Authored.
    Ref<Image> Headlights;
    Ref<Image> leftIndicator, rightIndicator;  // dashboard lamps
    // Replaced by the touch controls per controller mode.
    Ref<Image> leftIndicatorButton, rightIndicatorButton, hazardButton;
    Ref<Image> wiperButton;

    Ref<GameObject> truckLeftIndicator, truckRightIndicator;
    Ref<GameObject> trailerLeftIndicator, trailerRightIndicator;
    bool gearReverse = false;
    Ref<AudioSource> stick;
    int wipers = 0;
    bool otherButtons = false;
    // The start-stop button may not start the engine (a wreck or an empty tank).
    bool isWreckOrFuelOut = false;
    bool IsWreckOrFuelOut() const override { return isWreckOrFuelOut; }
    void SetWreckOrFuelOut(bool locked) override { isWreckOrFuelOut = locked; }
    float ccSpeed = 0;
    float shortWait = 0.5f;
    float longWait = 3;
    std::string signal;
    int signalTime = 0;
    bool blinking = false;

    // Set-up on the first frame: the scene controller spawns the truck while the scene loads.
    void Start() override;
    void OnDisable() override;

    // (Re)binds truck and trailer; after coupling too.
    void SetButtons();
    // Switches the lights to the state the player left them in.
    void RestoreHeadlights();
    void OnPlayerTruckChanged() override { SetButtons(); }
    void OnClick(std::string_view button);

    // Indicators and hazard lights: "left", "right" or "hazard".
    void SignalClick(std::string_view direction);
    // Lights (isOn) or darkens the lamps of the active signal.
    void Signal(std::string_view direction, bool isOn);
    // Switches cruise control off; warn flashes the button red even when it was off.
    void CancelCC(bool warn);

  private:
    WeatherLink* Weather() const;
    void PlayStick();
    void NextHeadlight();
    void ToggleGear();
    void GearUp();
    void GearDown();
    void NextCamera();
    void NextWiper();
    void ToggleOtherButtons();
    void StartStop();
    void ConnectTrailer();
    void Quit();
    void ToggleCruiseControl();
    void SetReverseLights(bool on);
    void PlayReverseSound(bool on);

    Coroutine LightBlinking();
    Coroutine CheckCC();
    Coroutine _CancelCC();

    Ref<Component> wt;  // the weather component on "Assets/Weather"
    CoroutineId blinkRoutine_;
    CoroutineId ccRoutine_;
    CoroutineId ccResetRoutine_;
    bool inBlinkStep_ = false;  // the blink loop is switching itself off
};

}  // namespace lh
