#pragma once
#include "game/autopilot/ground_pose.hpp"

namespace lh::autopilot {

// The rig's dimensions, as the planner and controllers need them (metres, radians).
struct RigGeometry {
    float wheelbase = 3.6f;      // truck front to rear axle
    float hitchOffset = 0.4f;    // fifth wheel ahead of the truck's rear axle
    float trailerLength = 9.9f;  // kingpin to the trailer's axle group
    float maxSteer = 0.66f;      // road-wheel lock at walking pace
};

// The rig on the ground: the truck's rear axle and heading, the trailer's heading.
struct RigPose {
    GroundPose truck;
    float trailerYaw = 0;
};

Vector2 HitchOf(const RigPose& rig, const RigGeometry& g);
Vector2 TrailerAxleOf(const RigPose& rig, const RigGeometry& g);
GroundPose TrailerPoseOf(const RigPose& rig, const RigGeometry& g);
// Truck heading minus trailer heading, -pi..pi: positive with the truck turned to the right.
float HitchAngleOf(const RigPose& rig);

// The kinematic tractor and semi-trailer with an off-axle hitch: wheels roll without slip.
// `speed` in m/s at the truck's rear axle, + forward; `steer` the road-wheel angle, + right.
RigPose StepRig(const RigPose& rig, const RigGeometry& g, float steer, float speed, float dt);

}  // namespace lh::autopilot
