#pragma once
#include "engine/core/math.hpp"

namespace lh::app {

// What the autopilot sees of the live scene, read only, as a player sees it from the seat and
// the mirrors. Yaw is the heading of an object's forward axis (+z) in the x/z plane, in
// radians, measured from +z towards +x: yaw = atan2(forward.x, forward.z).
struct RigView {
    bool found = false;     // a player truck is in the scene
    Vector3 truckPosition;  // rear-axle centre of the truck, world
    float truckYaw = 0;     // radians, heading of the truck's forward axis in x/z
    float speedKmh = 0;     // signed: negative when rolling backwards
    int gear = 0;           // as the gearbox shows: 1.. forward, -1 reverse, 0 neutral
    bool engineRunning = false;
    bool hasTrailer = false, coupled = false;
    Vector3 hitchPosition;        // fifth wheel / kingpin, world
    Vector3 trailerAxlePosition;  // centre of the trailer's rear axle group, world
    float trailerYaw = 0;
    float wheelbase = 0, trailerLength = 0;  // hitch to trailer axle

    // Beyond the basics.
    bool takesCommands = false;  // the truck answers the controls (intro over, no panel)
    float steerAngle = 0;        // the road wheels now, radians, + right
    float maxSteerAngle = 0;     // their lock at this speed, radians
    float fullLock = 0;          // their lock at walking pace, radians
    float hitchOffset = 0;       // fifth wheel ahead of the rear axle, metres
    Vector3 fifthWheelPosition;  // the truck's coupling point, world (also when uncoupled)
    Vector3 trailerPosition;     // the trailer body's origin, what the park check measures
};

// Yaw of a direction in the x/z plane, by the convention above.
float YawOf(const Vector3& forward);

RigView LookAtRig();

}  // namespace lh::app
