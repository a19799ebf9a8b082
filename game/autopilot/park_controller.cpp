/*
 * Steers and paces a truck and trailer into a spot as a small state machine. Step runs the handler
 * of the current phase, which measures how far the rig has come along a path, then returns
 * steering and speed or moves on through Enter. Forward leads to Reverse, directly or by way of
 * PullForward, and Reverse can go back to PullForward until the pull-ups run out. The arc lengths
 * kept between calls belong to one approach, so a controller serves a single plan.
 */
#include "game/autopilot/park_controller.hpp"

#include <algorithm>
#include <cmath>

namespace lh::autopilot {
namespace {

constexpr float kStill = 0.08f;  // m/s that counts as stopped for a change of direction
// Metres of path left at which a leg counts as finished.
constexpr float kArrived = 0.15f;

float Lookahead(float base, float speed) { return base + std::fabs(speed); }

}  // namespace

ParkController::ParkController(ParkPlan plan, const RigGeometry& g, const ParkControlSettings& s)
    : plan_(std::move(plan)), g_(g), s_(s) {
    const Vector2 out = Ahead(plan_.target.yaw);
    // The line starts at the spot and runs outward, so a larger arc length on it is further from
    // the spot.
    pullLine_ = StraightPath(plan_.target.at, plan_.target.at + out * 200.0f, 2);
    phase_ = plan_.forward.empty() ? ParkPhase::Reverse : ParkPhase::Forward;
}

float ParkController::HoldHitch(float hitch, float wanted, const RigGeometry& g, float gain) {
    // Backing, the hitch angle grows by itself (sin(hitch) / L per metre); steer so that it
    // instead decays towards `wanted` at `gain` per metre. An off-axle kingpin scales the
    // truck's share of the motion by 1 - M cos(hitch) / L.
    const float scale = std::max(1 - g.hitchOffset * std::cos(hitch) / g.trailerLength, 0.2f);
    // With the default geometry, a gain of 1.5, a hitch of 0.1 and 0 wanted, scale is 0.96, turn
    // is (0.15 + 0.010) / 0.96 = 0.167 per metre, and the wheels go to atan(3.6 * 0.167), about
    // 0.54 rad to the right.
    const float turn = (gain * (hitch - wanted) + std::sin(hitch) / g.trailerLength) / scale;
    return std::clamp(std::atan(g.wheelbase * turn), -g.maxSteer, g.maxSteer);
}

void ParkController::Enter(ParkPhase next) {
    // Read before phase_ is overwritten, since the stop depends on both the old and the new
    // direction.
    const bool forwardBefore = phase_ == ParkPhase::Forward || phase_ == ParkPhase::PullForward;
    const bool forwardAfter = next == ParkPhase::Forward || next == ParkPhase::PullForward;
    stopping_ = forwardBefore != forwardAfter || next == ParkPhase::Done;
    phase_ = next;
}

float ParkController::Slowing(float remaining, float cruise) const {
    // The speed from which stopDecel just stops the rig in the distance left: 4 m at 0.5 m/s²
    // gives 2 m/s. An overshoot makes `remaining` negative, hence the floor at 0.
    const float v = std::sqrt(2 * s_.stopDecel * std::max(remaining, 0.0f));
    // `cruise` must not be below creepSpeed, or the clamp has no valid range.
    return std::clamp(v, s_.creepSpeed, cruise);
}

float ParkController::TruckPursuit(const RigPose& rig, const GroundPath& path, float s) const {
    // Uses the cruising speed, not the measured one, so the look-ahead stays fixed: 5.5 m by
    // default.
    const float ahead = Lookahead(3, s_.forwardSpeed);
    const Vector2 aim = path.At(s + ahead);
    const Vector2 to = aim - rig.truck.at;
    const float alpha = AngleFrom(rig.truck.yaw, YawAlong(to));
    const float distance = std::max(glm::length(to), 1.0f);
    // An aim point 5.5 m off and 0.1 rad to the right gives atan(7.2 * 0.0998 / 5.5), about 0.13
    // rad of right steer.
    return std::clamp(std::atan(2 * g_.wheelbase * std::sin(alpha) / distance), -g_.maxSteer,
                      g_.maxSteer);
}

ParkStep ParkController::Forward(const RigPose& rig) {
    sForward_ = plan_.forward.Project(rig.truck.at, sForward_);
    const float remaining = plan_.forwardEnd - sForward_;
    if (remaining < kArrived) {
        // A trailer not yet straight behind is straightened on the line before backing.
        pullFrom_ = pullLine_.Project(rig.truck.at, 0, pullLine_.length());
        // A pull forward begun here does not count towards maxPullUps; Reverse alone counts them.
        Enter(StraightInLine(rig) ? ParkPhase::Reverse : ParkPhase::PullForward);
        sReverse_ = plan_.reverse.Project(TrailerAxleOf(rig, g_), 0, plan_.reverse.length());
        return {TruckPursuit(rig, plan_.forward, sForward_), 0};
    }
    return {TruckPursuit(rig, plan_.forward, sForward_), Slowing(remaining, s_.forwardSpeed)};
}

ParkStep ParkController::Reverse(const RigPose& rig) {
    const GroundPose trailer = TrailerPoseOf(rig, g_);
    sReverse_ = plan_.reverse.Project(trailer.at, std::max(sReverse_ - 2, 0.0f));
    const float remaining = plan_.reverseEnd - sReverse_;
    const float hitch = HitchAngleOf(rig);
    // Checked before the limits below, so a rig that has reached the spot is done whatever its
    // hitch angle.
    if (remaining < kArrived) {
        Enter(ParkPhase::Done);
        return {0, 0};
    }
    const float off = plan_.reverse.Across(trailer.at, sReverse_);
    if (std::fabs(hitch) > s_.maxHitchAngle || std::fabs(off) > s_.maxOffPath) {
        // With a limit of 8, the eighth pull-up is still driven and the ninth request fails,
        // leaving pullUps_ at 9.
        if (++pullUps_ > s_.maxPullUps) {
            Enter(ParkPhase::Failed);
            return {0, 0};
        }
        pullFrom_ = pullLine_.Project(rig.truck.at, 0, pullLine_.length());
        Enter(ParkPhase::PullForward);
        return {0, 0};
    }
    // The trailer's axle as a car driving backwards: the curvature that brings it onto the
    // look-ahead point, and the hitch angle that turns the trailer on that curvature.
    const float ahead = std::clamp(0.8f * g_.trailerLength, 6.0f, 10.0f);
    const Vector2 aim = plan_.reverse.At(sReverse_ + ahead) - trailer.at;
    const float x = glm::dot(aim, Ahead(trailer.yaw));
    const float y = glm::dot(aim, RightOf(trailer.yaw));
    // The aim point lies behind, so x is negative, but it only enters squared. A point 7.92 m back
    // and 0.5 m to the right gives 1 / 62.98 = 0.0159 per metre, and so a wanted hitch of about
    // 0.156 rad.
    const float curvature = 2 * y / std::max(x * x + y * y, 1.0f);
    const float wanted =
        std::clamp(std::atan(g_.trailerLength * curvature), -s_.maxWantedHitch, s_.maxWantedHitch);
    const float steer = HoldHitch(hitch, wanted, g_, s_.hitchGain);
    return {steer, -Slowing(remaining, s_.reverseSpeed)};
}

bool ParkController::StraightInLine(const RigPose& rig) const {
    const Vector2 axle = TrailerAxleOf(rig, g_);
    const float s = pullLine_.Project(axle, 0, pullLine_.length());
    // All three are needed: a rig can be unbent yet stand at an angle to the line, or parallel to
    // it but off to one side.
    return std::fabs(HitchAngleOf(rig)) < 0.05f &&
           std::fabs(AngleFrom(rig.trailerYaw, plan_.target.yaw)) < 0.05f &&
           std::fabs(pullLine_.Across(axle, s)) < 0.3f;
}

ParkStep ParkController::PullForward(const RigPose& rig) {
    const float s = pullLine_.Project(rig.truck.at, 0, pullLine_.length());
    const float run = s_.pullUpRun * g_.trailerLength;
    const float remaining = pullFrom_ + run - s;
    // By default the run is 11.88 m, cut short after 5.94 m once the rig is straight. At the full
    // run it backs again even if still crooked, and Reverse judges it afresh.
    if (remaining < kArrived || (StraightInLine(rig) && s - pullFrom_ > 0.5f * run)) {
        // The pull-up moved the axle further than the 2 m Reverse steps its search back, so the
        // whole path is searched again.
        sReverse_ = plan_.reverse.Project(TrailerAxleOf(rig, g_), 0, plan_.reverse.length());
        Enter(ParkPhase::Reverse);
        return {TruckPursuit(rig, pullLine_, s), 0};
    }
    return {TruckPursuit(rig, pullLine_, s), Slowing(remaining, s_.forwardSpeed * 0.6f)};
}

ParkStep ParkController::Step(const RigPose& rig, float speed) {
    if (stopping_) {
        // Once the truck is slow enough, the same call goes on to the new phase's handler.
        if (std::fabs(speed) > kStill) return {0, 0};
        stopping_ = false;
    }
    switch (phase_) {
        case ParkPhase::Forward:
            return Forward(rig);
        case ParkPhase::Reverse:
            return Reverse(rig);
        case ParkPhase::PullForward:
            return PullForward(rig);
        case ParkPhase::Done:
        case ParkPhase::Failed:
            break;
    }
    return {0, 0};
}

}  // namespace lh::autopilot
