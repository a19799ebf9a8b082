#pragma once
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

class GameObject;
class Image;
class SkyDome;
class Text;
class VehicleController;

// The dashboard gauges on "UI/DashBoard": needles, speed and gear labels, the clock, and the
// fuel the truck burns, with the low-fuel notice and the stop on an empty tank.
class DashboardInputs : public Component, public FuelNoticesLink, public PlayerTruckListener {
  public:
    Ref<VehicleController> currentCarController;
    // Authored. The cab view swaps in its own needles (and clears KmhNeedle on leaving).
    Ref<GameObject> RPMNeedle;
    Ref<GameObject> KmhNeedle;
    Ref<SkyDome> sky;
    Ref<Text> KMHLabel, KMHLabelInside;
    Ref<Text> SpeedType;
    Ref<Text> GearLabel, GearLabelInside;
    Ref<Text> Hour;
    Ref<Image> FuelGuage;
    bool isInside = false;
    float RPMNeedleRotation = 0;
    float KMHNeedleRotation = 0;
    bool isKmh = true;
    // The texts of 0..199, so the label is not formatted 14 times a second.
    std::array<std::string, 201> _kmhStrings;
    float totalConsumption = 0;
    float shortWait = 0.07f;
    int x = 0;
    bool messageShown = false;
    bool isFuelRunOut = false;
    void RearmFuelNotices() override { messageShown = isFuelRunOut = false; }

    // Set-up on the first frame, once the truck is in the scene.
    void Start() override;
    void OnEnable() override;

    // Re-finds the truck and fills the fuel gauge from the saved value.
    void SetLabels();
    void OnPlayerTruckChanged() override { SetLabels(); }
    // One display tick.
    void GetValues();
    // The slow update: clock, fuel, warnings and the speed guard.
    void GetValues2();
    void ShowClock();
    void ShowFuelMessage();
    void FuelRunOut();

    // The number the gear label shows for a 0-based forward gear (0 for gears it does not know).
    static int ShownGear(int currentGear);
    // "7:30" for a cycle hour of 7.5.
    static std::string ClockText(float hour);

  private:
    Coroutine DisplayLoop();
    Coroutine HideFuelMessage();
    const std::string& SpeedText(float speed);
    const std::string& GearText(const VehicleController& truck) const;

    std::string overflowSpeed_;  // labels above 199, formatted as they come
    bool started_ = false;
};

}  // namespace lh
