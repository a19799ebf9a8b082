#pragma once
#include "game/autopilot/park_plan.hpp"

namespace lh::autopilot {

struct ParkControlSettings {
    float forwardSpeed = 2.5f;     // m/s across the yard
    float reverseSpeed = 1.2f;     // m/s backing
    float creepSpeed = 0.35f;      // m/s the last metres
    float stopDecel = 0.5f;        // m/s² planned when slowing for an end
    float hitchGain = 1.5f;        // 1/m: how fast the hitch angle is brought to the wanted one
    float maxHitchAngle = 0.61f;   // radians (35°): past it the rig pulls forward
    float maxWantedHitch = 0.45f;  // radians the outer loop may ask for
    float maxOffPath = 1.6f;       // metres of the trailer axle off the line: pull forward
    float pullUpRun = 1.2f;        // trailer lengths driven forward in a pull-up
    int maxPullUps = 8;
};

enum class ParkPhase { Forward, Reverse, PullForward, Done, Failed };

// What the rig should do now: the road-wheel angle (radians, + right) and the speed wanted
// at the truck's rear axle (m/s, + forward; 0 means stop and hold).
struct ParkStep {
    float steer = 0;
    float speed = 0;
};

// Backs a trailer along a plan: the truck follows the forward path by pure pursuit; backing,
// the trailer's axle is steered as a car driving backwards (pure pursuit on the reverse
// path gives the curvature, hence the hitch angle wanted) and an inner loop holds that hitch
// angle with the truck's steering. A hitch angle past the limit or an axle off the line
// makes the rig pull forward along the line, straightening, and back again.
class ParkController {
  public:
    ParkController(ParkPlan plan, const RigGeometry& g, const ParkControlSettings& s = {});

    // `speed`: the truck's measured speed, m/s, + forward.
    ParkStep Step(const RigPose& rig, float speed);

    ParkPhase phase() const { return phase_; }
    int pullUps() const { return pullUps_; }
    const ParkPlan& plan() const { return plan_; }

    // The steering that holds a hitch angle `wanted` while backing (radians), from `hitch`.
    static float HoldHitch(float hitch, float wanted, const RigGeometry& g, float gain);

  private:
    ParkStep Forward(const RigPose& rig);
    ParkStep Reverse(const RigPose& rig);
    ParkStep PullForward(const RigPose& rig);
    bool StraightInLine(const RigPose& rig) const;
    float Slowing(float remaining, float cruise) const;
    float TruckPursuit(const RigPose& rig, const GroundPath& path, float s) const;
    void Enter(ParkPhase next);

    ParkPlan plan_;
    RigGeometry g_;
    ParkControlSettings s_;
    GroundPath pullLine_;
    ParkPhase phase_ = ParkPhase::Forward;
    bool stopping_ = false;  // the direction changes: stop first
    float sForward_ = 0, sReverse_ = 0;
    float pullFrom_ = 0;  // where on the pull line the pull-up began
    int pullUps_ = 0;
};

}  // namespace lh::autopilot
