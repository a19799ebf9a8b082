#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

class AudioClip;
class AudioSource;
class DashboardButtons;
class GameObject;
class Material;
class SteeringWheel;
class TouchButton;
class VehicleCameraController;
class VehicleController;

// The on-screen controls on "UI/Controls": pedals, retarder, steering by buttons, tilt or a
// touch wheel, turned into the truck's inputs once per frame; also the brake lamps and the
// horn, air-brake, brake-release and retarder sounds.
class MobileButtons : public Component, public PlayerTruckListener, public TouchControlsLink {
  public:
    enum Mode { kButtons = 0, kTilt = 1, kWheel = 2 };

    Ref<VehicleController> carController;
    // Authored controls.
    Ref<TouchButton> gasButton, brakeButton;
    Ref<TouchButton> airButton;  // retarder
    Ref<TouchButton> leftButton, rightButton;
    Ref<SteeringWheel> steeringWheel;  // its parent is the wheel panel
    Ref<TouchButton> handbrakeButton;
    Ref<GameObject> ccButton, gearButton;
    Ref<TouchButton> hornButton;  // replaced per mode

    float gasInput = 0, brakeInput = 0;
    float leftInput = 0, rightInput = 0;
    float steeringWheelInput = 0;
    float ccInput = 0;  // the throttle while cruise control is on
    float gyroInput = 0;
    Ref<AudioSource> airBrake, brakeOff, retarder;
    // The air-brake hiss variants (authored).
    std::vector<std::shared_ptr<AudioClip>> airBrakes;
    float controllerType = 0;
    Vector3 orgBrakeButtonPos{0, 0, 0}, orgAirBrakePos{0, 0, 0};
    float sensitivity = 0;
    float gravity = 1.5f;  // how fast released pedals fall back, per second
    Ref<GameObject> truckBrakeLight, trailerBrakeLight;
    std::shared_ptr<Material> brakeMaterial;
    Ref<DashboardButtons> db;
    Ref<VehicleCameraController> vc;
    bool isHornPlaying = false, isRetarderPlaying = false, isAirPlaying = false;
    bool playAirBrake = true;
    bool isBrakeSetOff = false, isBrakeSetOn = false;
    bool playBrakeOff = false;

    // Set-up on the first frame, once the truck is in the scene.
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Binds the truck (and coupled trailer); after coupling and truck changes too.
    void SetController();
    void OnPlayerTruckChanged() override { SetController(); }
    // 0 buttons, 1 tilt, 2 steering wheel.
    void ChangeController(int index) override;
    void SetSensitivity(float value) override { sensitivity = value; }

  private:
    void BrakeStep(float dt, bool lowBeams);
    void ReleaseStep(float dt, bool lowBeams);
    void UpdateHorn();
    void UpdateAirBrake();
    void UpdateRetarder(bool lowBeams);
    void ShowBrakeLights(bool on);
    void SetLens(float red, float alpha);
    void LerpLens(float red, float alpha, float t);
    void CancelCruise(bool warn);
    void PlaceBrakeButtons(bool mirrored);

    Ref<AudioSource> horn_;
};

}  // namespace lh
