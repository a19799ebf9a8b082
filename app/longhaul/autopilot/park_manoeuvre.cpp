/*
 * Works out where the trailer has to stand for the current job and backs it there. LookAtSpot
 * reads the spot and its yard from the scene, Begin turns them and the rig's measurements into a
 * target and a plan, and Step asks the controller for a speed and a steering angle and turns those
 * into pedals and stick. Until Begin has succeeded, Step only brakes. The geometry, target and
 * settings stored by Begin are used again when Step replans.
 */
#include "app/longhaul/autopilot/park_manoeuvre.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"

namespace lh::app {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kKmh = 3.6f;

autopilot::RigPose PoseOf(const RigView& rig) {
    return {{{rig.truckPosition.x, rig.truckPosition.z}, rig.truckYaw}, rig.trailerYaw};
}

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

}  // namespace

SpotView LookAtSpot() {
    SpotView spot;
    const std::string to = Prefs::Job::To();
    if (to.empty()) return spot;
    const GameObject* area = FindIncludingHidden(scene_paths::DeliverArea(to));
    const GameObject* go = DescendantByPath(area, "ParkSpot(Clone)");
    if (!go) return spot;
    spot.found = true;
    spot.position = go->transform().position();
    spot.yaw = YawOf(go->transform().forward());
    if (const auto* box = area->GetComponent<BoxCollider>()) {
        const Transform& t = area->transform();
        // The box is in local units, so the world scale comes in here: a box 10 wide under a scale
        // of 3 gives a half width of 15.
        const Vector3 size = box->size() * t.lossyScale();
        spot.hasYard = true;
        spot.yardCentre = t.TransformPoint(box->center());
        spot.yardYaw = YawOf(t.forward());
        spot.yardHalfSize = {size.x / 2, size.z / 2};
    }
    return spot;
}

void ParkManoeuvre::Begin(const RigView& rig, const SpotView& spot) {
    controller_.reset();
    elapsed_ = settled_ = speedIntegral_ = 0;
    replans_ = 0;
    if (!rig.found || !rig.hasTrailer || !rig.coupled || !spot.found) {
        Fail(!spot.found ? "no park spot for the job" : "no coupled trailer");
        return;
    }
    // A truck whose axles were not both found reports a wheelbase of 0; these floors keep zero
    // lengths and a zero lock out of the plan.
    geometry_.wheelbase = std::max(rig.wheelbase, 1.0f);
    geometry_.hitchOffset = rig.hitchOffset;
    geometry_.trailerLength = std::max(rig.trailerLength, 2.0f);
    geometry_.maxSteer = std::max(rig.fullLock, 0.1f);
    // The check measures the trailer's origin; the plan steers its axle, which sits behind.
    const Vector2 trailerForward = autopilot::Ahead(rig.trailerYaw);
    // With the trailer's origin at z = 10, its axle at z = 6 and yaw 0 this is 4, so the axle's
    // target lies 4 behind the spot and the origin ends on it.
    const float axleBehind =
        glm::dot(Flat(rig.trailerPosition) - Flat(rig.trailerAxlePosition), trailerForward);
    target_.yaw = autopilot::AngleFrom(0, spot.yaw + kPi);
    target_.at = Flat(spot.position) - autopilot::Ahead(target_.yaw) * axleBehind;
    settings_ = {};
    if (spot.hasYard) {
        settings_.hasYard = true;
        settings_.yardCentre = {Flat(spot.yardCentre), spot.yardYaw};
        settings_.yardHalfSize = spot.yardHalfSize;
    }
    controller_.emplace(autopilot::PlanPark(PoseOf(rig), geometry_, target_, settings_), geometry_);
    // Driving is set only once controller_ holds a plan, which Step relies on when it dereferences
    // it.
    state_ = State::Driving;
    failure_.clear();
}

DriveCommand ParkManoeuvre::Fail(const char* why) {
    state_ = State::Failed;
    failure_ = why;
    return {.brake = 1, .reverse = reverse_};
}

DriveCommand ParkManoeuvre::Pedals(float wanted, float measured, float dt) {
    DriveCommand command;
    // Dropping the integral keeps stored gas out of the next start; reverse_ stays as it was, so
    // standing still asks for no gear change.
    if (wanted == 0) {
        speedIntegral_ = 0;
        command.brake = 1;
        command.reverse = reverse_;
        return command;
    }
    reverse_ = wanted < 0;
    command.reverse = reverse_;
    const float target = std::fabs(wanted);
    // Wanted -1 and measured -0.6 give along 0.6 and error 0.4, so gas is 0.2 + 0.14 plus the
    // integral.
    const float along = reverse_ ? -measured : measured;  // speed the wanted way
    const float error = target - along;
    // Up to 0.4 m/s too fast only the gas eases off, so the pedals do not alternate round the
    // target. The integral is frozen while braking.
    if (along > target + 0.4f) {
        command.brake = std::clamp((along - target) * 0.6f, 0.0f, 1.0f);
        return command;
    }
    speedIntegral_ = std::clamp(speedIntegral_ + 0.15f * error * dt, -0.2f, 0.4f);
    command.gas = std::clamp(0.2f + 0.35f * error + speedIntegral_, 0.0f, 1.0f);
    return command;
}

DriveCommand ParkManoeuvre::Step(const RigView& rig, float dt) {
    if (state_ != State::Driving) return {.brake = 1, .reverse = reverse_};
    // Looked at before the coupling and the clock, so a finished job counts as done even if the
    // trailer is already off.
    if (GameObject::Find(scene_paths::kJobDone)) {
        state_ = State::Done;
        return {.brake = 1, .reverse = reverse_};
    }
    if (!rig.found || !rig.coupled) return Fail("the trailer came off");
    elapsed_ += dt;
    if (elapsed_ > kTimeLimit) return Fail("out of time");

    const float measured = rig.speedKmh / kKmh;
    const autopilot::ParkStep step = controller_->Step(PoseOf(rig), measured);
    const autopilot::ParkPhase phase = controller_->phase();
    if (phase == autopilot::ParkPhase::Done || phase == autopilot::ParkPhase::Failed) {
        // Stopped at the end and the check has not completed: plan again from here, a couple
        // of times, then leave it to the auto-park.
        if (std::fabs(measured) < 0.05f) settled_ += dt;
        if (settled_ > kSettleTime) {
            if (phase == autopilot::ParkPhase::Failed || replans_ >= 2) {
                return Fail(phase == autopilot::ParkPhase::Failed ? "too many pull-ups"
                                                                  : "parked, not accepted");
            }
            // elapsed_ is not reset, so the time limit spans all the attempts.
            ++replans_;
            settled_ = 0;
            controller_.emplace(autopilot::PlanPark(PoseOf(rig), geometry_, target_, settings_),
                                geometry_);
        }
        return {.brake = 1, .reverse = reverse_};
    }
    DriveCommand command = Pedals(step.speed, measured, dt);
    // The stick is a share of the lock at the present speed: 0.2 rad wanted with a lock of 0.4
    // gives 0.5.
    command.steer = std::clamp(step.steer / std::max(rig.maxSteerAngle, 0.05f), -1.0f, 1.0f);
    return command;
}

}  // namespace lh::app
