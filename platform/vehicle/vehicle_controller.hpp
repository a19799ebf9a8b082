#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/drivetrain.hpp"
#include "platform/vehicle/steering.hpp"
#include "platform/vehicle/vehicle_sounds.hpp"

namespace lh {

class Rigidbody;
class VehicleWheel;

// The truck's controller, on the truck's root object beside its Rigidbody. It runs the engine,
// clutch and gearbox, steers and brakes the wheels under "Wheel Colliders", and plays the
// engine sounds under "Sounds". The game reads its state, writes its inputs and flags, and calls
// KillOrStartEngine and the gear routine; with AIController on, a built-in driver writes the
// inputs instead, following aiDriver's path.
class VehicleController : public Component {
  public:
    // State, updated every physics step.
    float speed = 0;       // km/h over the ground, never negative
    float maxspeed = 125;  // km/h; the governor cuts the throttle there
    float engineRPM = 0;
    int currentGear = 0;  // 0-based forward gear
    int totalGears = Drivetrain::kForwardGears;
    int direction = 1;  // 1 forward, -1 reverse
    bool changingGear = false;
    bool engineRunning = false;
    bool canControl = true;     // false with no computer driver: the truck holds on its brakes
    bool AIController = false;  // the built-in driver steers and shifts for itself
    float currentConsumption = 0;

    // Inputs and flags written by the game.
    float gasInput = 0;    // 0..1
    float brakeInput = 0;  // 0..1
    float steerInput = 0;  // -1 full left .. 1 full right
    bool isCCOn = false;
    // With the game's gear buttons (semi-automatic), direction and, in manual, gears come only
    // from the gear routine. Without them, holding the brake at a standstill selects reverse,
    // where the pedals swap, and the throttle selects forward again.
    bool semiAutomaticGear = false;
    bool automaticGear = true;  // shifts the forward gears by the revs
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    float fuelInput = 1;  // fuel feed, 0..1; at 0 the engine gives no power
    bool isInterior = false;

    // Tuning of this truck.
    float maxReverseSpeed = 10;        // km/h, slow enough to place a trailer
    float brakeTorque = 9000;          // N m per braked wheel at full pedal
    float dragArea = 6.5f;             // drag coefficient times frontal area, m²
    float rollingResistance = 0.007f;  // of each wheel's load
    float gearShiftingDelay = 0.2f;    // seconds the clutch stays open for a change
    float shiftLockout = 0.4f;         // seconds the automatic box waits after a change
    float engineStartDelay = 1;        // s until a starting engine runs
    float engineStartDuration = 2;     // s until the start-up is over
    Drivetrain drivetrain;
    Steering steering;
    AIDriver aiDriver;
    VehicleSounds sounds;

    // The start/stop toggle: stops a running engine at once; starts a stopped one, which runs
    // one second later. A call during the start-up does nothing. A start paid for by a
    // rewarded video skips the start sound.
    void KillOrStartEngine(bool isRewarded = false);
    bool engineStarting() const { return engineStarting_; }

    // The gear-change routine: opens the clutch, waits gearShiftingDelay and engages `gear`
    // (0-based forward, -1 reverse). An index outside the box is refused.
    Coroutine ChangingGear(int gear);
    // Stops a running gear change and starts ChangingGear(gear) anew, as the gear buttons do.
    void RestartChangingGear(int gear);

    // Road-wheel angle now (degrees, + right) and the driven wheels' mean turning speed.
    float steerAngle() const { return steerAngle_; }
    float wheelRPM() const { return wheelRPM_; }
    // Forward speed with sign (km/h), + forward.
    float forwardSpeed() const { return forwardSpeed_; }
    // Brake pedal used in the last step (a towed trailer brakes with it).
    float appliedBrake() const { return appliedBrake_; }
    Rigidbody* rigidbody() const { return body_.Get(); }
    const std::vector<Ref<VehicleWheel>>& wheels() const { return wheels_; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    struct Pedals {
        float gas = 0, brake = 0, steer = 0;
    };
    Coroutine StartEngine(bool isRewarded);
    void FindWheels();
    void MeasureMotion();
    Pedals ReadPedals(float dt);
    void ShiftAutomatically(const Pedals& pedals);
    float Governor(float pedal) const;
    // The driven wheels' revs if they rolled without slipping at the truck's speed.
    float RollingWheelRPM() const;
    void DriveWheels(float dt, const Pedals& pedals, float wheelTorque);
    void AddAirDrag();

    Ref<Rigidbody> body_;
    std::vector<Ref<VehicleWheel>> wheels_;
    std::vector<bool> wheelIsLeft_;
    float wheelbase_ = 4;
    float track_ = 2;
    float steerAngle_ = 0;
    float wheelRPM_ = 0;
    float forwardSpeed_ = 0;
    float appliedBrake_ = 0;
    bool engineStarting_ = false;
    double lastShiftTime_ = -1e9;
    CoroutineId gearRoutine_;
};

}  // namespace lh
