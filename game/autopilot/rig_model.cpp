/*
 * Works out where the trailer is from the truck's pose and the two headings, and advances the rig
 * by one time step. The trailer's position is not stored but derived through the kingpin, so the
 * two units cannot drift apart.
 */
#include "game/autopilot/rig_model.hpp"

#include <algorithm>

namespace lh::autopilot {

Vector2 HitchOf(const RigPose& rig, const RigGeometry& g) {
    return rig.truck.at + Ahead(rig.truck.yaw) * g.hitchOffset;
}

Vector2 TrailerAxleOf(const RigPose& rig, const RigGeometry& g) {
    return HitchOf(rig, g) - Ahead(rig.trailerYaw) * g.trailerLength;
}

GroundPose TrailerPoseOf(const RigPose& rig, const RigGeometry& g) {
    return {TrailerAxleOf(rig, g), rig.trailerYaw};
}

float HitchAngleOf(const RigPose& rig) { return AngleFrom(rig.trailerYaw, rig.truck.yaw); }

RigPose StepRig(const RigPose& rig, const RigGeometry& g, float steer, float speed, float dt) {
    steer = std::clamp(steer, -g.maxSteer, g.maxSteer);
    const float truckTurn = speed * std::tan(steer) / g.wheelbase;
    // The kingpin moves with the truck; the trailer turns by the part of that motion across it.
    const Vector2 hitchVelocity =
        Ahead(rig.truck.yaw) * speed + RightOf(rig.truck.yaw) * (truckTurn * g.hitchOffset);
    // Taken from the pose at the start of the step, like truckTurn, before `next` is changed.
    const float trailerTurn = glm::dot(hitchVelocity, RightOf(rig.trailerYaw)) / g.trailerLength;
    RigPose next = rig;
    // Moves along the heading halfway through the turn, which follows an arc more closely than the
    // starting heading would.
    next.truck.at += Ahead(rig.truck.yaw + truckTurn * dt * 0.5f) * (speed * dt);
    next.truck.yaw = AngleFrom(0, rig.truck.yaw + truckTurn * dt);
    next.trailerYaw = AngleFrom(0, rig.trailerYaw + trailerTurn * dt);
    return next;
}

}  // namespace lh::autopilot
