#include "platform/vehicle/vehicle_controller.hpp"

#include "engine/physics/collider.hpp"

#include "engine/core/layers.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "platform/vehicle/fuel_consumption.hpp"
#include "platform/vehicle/vehicle_wheel.hpp"

namespace lh {
namespace {

constexpr float kAirDensity = 1.225f;  // kg/m³
constexpr float kMsToKmh = 3.6f;
// Below this the truck counts as standing, for the pedal-driven reverse.
constexpr float kStandstill = 3;  // km/h
// The governor's throttle falls from full to none over this much speed below its limit.
constexpr float kGovernorBand = 3;  // km/h
// The grip a tyre loses rolling over soft ground: grass holds a truck back this many times
// more than asphalt.
constexpr float kTerrainRollingFactor = 6;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void VehicleController::Awake() {
    body_ = GetComponent<Rigidbody>();
    // The authored centre of mass sits low between the axles; without it the truck rolls.
    if (Transform* com = transform().Find("COM"); com && body_) {
        body_->SetCenterOfMass(transform().InverseTransformPoint(com->position()));
    }
    totalGears = std::clamp(totalGears, 1, Drivetrain::kForwardGears);
    sounds.Bind(transform());
    FindWheels();
}

void VehicleController::Start() {
    // Wheels added after creation (a prefab wired in steps) are picked up here.
    if (wheels_.empty()) FindWheels();
}

void VehicleController::OnDisable() {
    // Routines stop with the component; a start-up or gear change cut short must not leave
    // the engine or the clutch stuck half-way.
    engineStarting_ = false;
    changingGear = false;
}

void VehicleController::FindWheels() {
    wheels_.clear();
    wheelIsLeft_.clear();
    Transform* group = transform().Find("Wheel Colliders");
    const GameObject& root = group ? group->gameObject() : gameObject();
    float frontZ = 0, rearZ = 0, minX = 0, maxX = 0;
    int front = 0, rear = 0;
    for (VehicleWheel* w : root.GetComponentsInChildren<VehicleWheel>(true)) {
        if (!w->carController) w->carController = this;
        const Vector3 local = transform().InverseTransformPoint(w->transform().position());
        wheels_.emplace_back(w);
        wheelIsLeft_.push_back(local.x < 0);
        if (w->canSteer) {
            frontZ += local.z;
            ++front;
            minX = std::min(minX, local.x);
            maxX = std::max(maxX, local.x);
        } else {
            rearZ += local.z;
            ++rear;
        }
    }
    if (front > 0 && rear > 0) wheelbase_ = std::max(frontZ / front - rearZ / rear, 0.5f);
    if (maxX > minX) track_ = maxX - minX;
}

void VehicleController::KillOrStartEngine(bool isRewarded) {
    if (engineStarting_) return;
    if (engineRunning) {
        engineRunning = false;
        sounds.Stop(VehicleSounds::kEngineStart);
        sounds.Play(VehicleSounds::kEngineStop);
        return;
    }
    StartCoroutine(StartEngine(isRewarded));
}

Coroutine VehicleController::StartEngine(bool isRewarded) {
    engineStarting_ = true;
    if (!isRewarded) sounds.Play(VehicleSounds::kEngineStart);
    co_await WaitForSeconds{engineStartDelay};
    engineRunning = true;
    co_await WaitForSeconds{engineStartDuration - engineStartDelay};
    engineStarting_ = false;
}

Coroutine VehicleController::ChangingGear(int gear) {
    if (gear < Drivetrain::kReverse || gear >= totalGears) {
        Log::Error("gear " + std::to_string(gear) + " does not exist on \"" + gameObject().name +
                   "\"");
        co_return;
    }
    changingGear = true;
    sounds.Play(VehicleSounds::kGearShift);
    co_await WaitForSeconds{gearShiftingDelay};
    if (gear == Drivetrain::kReverse) {
        currentGear = 0;
        direction = -1;
    } else {
        currentGear = gear;
        direction = 1;
    }
    changingGear = false;
    lastShiftTime_ = Time::time();
}

void VehicleController::RestartChangingGear(int gear) {
    if (gearRoutine_) {
        StopCoroutine(gearRoutine_);
        changingGear = false;  // the interrupted change leaves the old gear engaged
    }
    gearRoutine_ = StartCoroutine(ChangingGear(gear));
}

void VehicleController::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    MeasureMotion();
    const Pedals pedals = ReadPedals(dt);
    ShiftAutomatically(pedals);

    Drivetrain::Input in;
    in.gas = pedals.gas * Governor(pedals.gas) * Clamp01(fuelInput);
    // Held back by the governor the engine only stops pulling; it brakes off the pedal.
    in.coasting = pedals.gas < 0.001f;
    // The revs follow the road speed: a tyre spinning up as the truck pulls away is the
    // clutch slipping, not the engine flaring to its limiter.
    in.wheelRPM = RollingWheelRPM();
    in.gear = direction < 0 ? Drivetrain::kReverse : currentGear;
    in.clutchOpen = changingGear;
    in.engineRunning = engineRunning;
    const Drivetrain::Output out = drivetrain.Step(dt, in);
    engineRPM = out.engineRPM;
    currentConsumption = FuelConsumption::PerDistance(speed, engineRPM, pedals.gas);

    DriveWheels(dt, pedals, out.wheelTorque);
    AddAirDrag();
}

void VehicleController::Update() {
    sounds.UpdateEngine(engineRunning, isInterior, engineRPM / drivetrain.settings().maxEngineRPM,
                        gasInput);
}

void VehicleController::MeasureMotion() {
    if (Rigidbody* body = body_.Get()) {
        const Vector3 v = body->velocity();
        speed = glm::length(v) * kMsToKmh;
        forwardSpeed_ = glm::dot(v, transform().forward()) * kMsToKmh;
    } else {
        speed = forwardSpeed_ = 0;
    }
    float sum = 0;
    int powered = 0;
    for (const auto& ref : wheels_) {
        VehicleWheel* w = ref.Get();
        WheelCollider* wc = w ? w->wheelCollider() : nullptr;
        if (!wc || !w->canPower) continue;
        sum += wc->rpm();
        ++powered;
    }
    wheelRPM_ = powered > 0 ? sum / static_cast<float>(powered) : 0;
}

VehicleController::Pedals VehicleController::ReadPedals(float dt) {
    if (AIController) {
        AIDriver::Pose pose;
        pose.position = transform().position();
        pose.forward = transform().forward();
        pose.speed = speed;
        pose.wheelbase = wheelbase_;
        pose.steerLock = steering.LockAt(speed);
        const AIDriver::Inputs ai = aiDriver.Drive(pose, dt);
        // Written back so that the dashboard and the sounds see what the driver does.
        gasInput = ai.gas;
        brakeInput = ai.brake;
        steerInput = ai.steer;
        return {ai.gas, ai.brake, ai.steer};
    }
    // Nobody at the wheel: the truck holds still.
    if (!canControl) return {0, 1, 0};
    Pedals p{Clamp01(gasInput), Clamp01(brakeInput), std::clamp(steerInput, -1.0f, 1.0f)};
    // A truck whose engine is off stands on its parking brake instead of rolling away.
    if (!engineRunning) p.brake = 1;
    // Without the gear buttons the brake pedal backs the truck up once reverse is in.
    if (!semiAutomaticGear && automaticGear && direction < 0) std::swap(p.gas, p.brake);
    return p;
}

void VehicleController::ShiftAutomatically(const Pedals& pedals) {
    if (changingGear || !engineRunning) return;
    const bool waiting = Time::time() - lastShiftTime_ < shiftLockout;
    if (AIController) {
        if (waiting) return;
        if (direction < 0) {
            RestartChangingGear(0);
            return;
        }
    } else if (!waiting && !semiAutomaticGear && automaticGear && speed < kStandstill) {
        // No gear buttons: holding the brake at a standstill selects reverse, the throttle
        // selects forward again.
        const float gas = Clamp01(gasInput), brake = Clamp01(brakeInput);
        if (direction > 0 && brake > 0.5f && gas < 0.05f) {
            RestartChangingGear(Drivetrain::kReverse);
            return;
        }
        if (direction < 0 && gas > 0.5f && brake < 0.05f) {
            RestartChangingGear(0);
            return;
        }
    }
    if (!(automaticGear || AIController) || direction < 0) return;
    // By the road speed, not the wheels: wheels spinning as the truck pulls away would
    // shift it up and straight down again.
    int gear = drivetrain.AutomaticGear(currentGear, RollingWheelRPM());
    const float upRPM = drivetrain.settings().shiftUpRPM;
    if (gear > currentGear) {
        // Not while coasting (the engine brake is more use in the lower gear), nor before the
        // engine itself is up at the shift point; the wait after a change is cut short by
        // revs past it, which a low gear reaches within it.
        if (pedals.gas < 0.1f || engineRPM < upRPM) gear = currentGear;
    } else if (gear < currentGear && waiting) {
        gear = currentGear;  // the wait keeps the box from hunting
    }
    if (gear != currentGear) RestartChangingGear(gear);
}

float VehicleController::RollingWheelRPM() const {
    float radius = 0;
    int powered = 0;
    for (const auto& ref : wheels_) {
        const VehicleWheel* w = ref.Get();
        if (w && w->canPower && w->wheelCollider()) {
            radius += w->wheelCollider()->radius;
            ++powered;
        }
    }
    if (powered == 0 || radius <= 0) return wheelRPM_;
    radius /= static_cast<float>(powered);
    return forwardSpeed_ / kMsToKmh / radius * 60 / (2 * 3.14159265f);
}

float VehicleController::Governor(float pedal) const {
    // The road-speed governor: a pedal at x asks for about x of the top speed, so a part
    // throttle settles at its speed on level road (cruise control relies on it).
    const float limit = direction > 0 ? maxspeed * Clamp01(pedal) : maxReverseSpeed;
    const float along = forwardSpeed_ * static_cast<float>(direction);
    return Clamp01((limit - along) / kGovernorBand);
}

void VehicleController::DriveWheels(float dt, const Pedals& pedals, float wheelTorque) {
    steerAngle_ = steering.Step(steerAngle_, pedals.steer, speed, dt);
    const AckermannAngles angles = Ackermann(steerAngle_, wheelbase_, track_);
    appliedBrake_ = pedals.brake;
    int powered = 0;
    for (const auto& ref : wheels_) {
        if (const VehicleWheel* w = ref.Get(); w && w->canPower && w->wheelCollider()) ++powered;
    }
    for (size_t i = 0; i < wheels_.size(); ++i) {
        VehicleWheel* w = wheels_[i].Get();
        WheelCollider* wc = w ? w->wheelCollider() : nullptr;
        if (!wc) continue;
        wc->motorTorque =
            w->canPower && powered > 0 ? wheelTorque / static_cast<float>(powered) : 0;
        float brake = w->canBrake ? pedals.brake * brakeTorque * w->brakeScale : 0;
        if (WheelHit hit; wc->GetGroundHit(hit)) {
            const bool soft = hit.collider && hit.collider->gameObject().layer == Layers::kTerrain;
            brake +=
                rollingResistance * (soft ? kTerrainRollingFactor : 1.0f) * hit.force * wc->radius;
        }
        wc->brakeTorque = brake;
        if (w->canSteer) wc->steerAngle = wheelIsLeft_[i] ? angles.left : angles.right;
    }
}

void VehicleController::AddAirDrag() {
    Rigidbody* body = body_.Get();
    if (!body || body->isKinematic()) return;
    const Vector3 v = body->velocity();
    body->AddForce(-v * glm::length(v) * (0.5f * kAirDensity * dragArea));
}

}  // namespace lh
