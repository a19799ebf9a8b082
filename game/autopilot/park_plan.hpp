#pragma once
#include "game/autopilot/ground_path.hpp"
#include "game/autopilot/rig_model.hpp"

namespace lh::autopilot {

// How a trailer is backed into a spot: forward along `forward` (the truck's rear axle) to a
// set-up pose where the trailer stands straight in line with the spot, then back along
// `reverse` (the trailer's axle) to the spot. `forward` is empty when the rig already stands
// in line.
struct ParkPlan {
    GroundPath forward;
    GroundPath reverse;
    GroundPose target;     // the trailer's axle when parked, facing out of the spot
    GroundPose setUp;      // the trailer's axle where the backing starts
    float forwardEnd = 0;  // arc length on `forward` where the truck stops (it runs on past)
    float reverseEnd = 0;  // arc length on `reverse` of the spot (it runs on past)
};

struct ParkSettings {
    float turnRadius = 12;      // of the truck on the way to the set-up pose
    float setUpRun = 12;        // metres of backing from the set-up pose into the spot, at least
    float straightRuns = 2.2f;  // trailer lengths driven straight before the set-up pose
    float spotClearance = 12;   // metres from the spot's middle the turn keeps off it
    float bayHalfWidth = 2.5f, bayHalfLength = 8;  // the marked bay round the spot
    // The yard, where known: the turn stays inside it by `yardMargin`.
    bool hasYard = false;
    GroundPose yardCentre;
    Vector2 yardHalfSize{0, 0};  // across, along the yard's heading
    float yardMargin = 6;
    float inLineLateral = 1.2f;  // metres off the line that still counts as in line
    float inLineAngle = 0.17f;   // radians of trailer heading that still count
};

// `target` is the trailer axle's pose when parked (the trailer facing out of the spot).
ParkPlan PlanPark(const RigPose& rig, const RigGeometry& g, const GroundPose& target,
                  const ParkSettings& settings = {});

}  // namespace lh::autopilot
