#include "game/autopilot/park_plan.hpp"

#include <algorithm>
#include <cmath>

#include "game/autopilot/turning_path.hpp"

namespace lh::autopilot {
namespace {

constexpr float kRunOn = 6;        // metres a path runs on past its end, for the look-ahead
constexpr float kClearOfSpot = 5;  // metres the trailer's axle keeps off the spot before backing

// The trailer's axle stands on the spot's line, in front of the spot, facing out of it.
bool InLine(const GroundPose& trailer, const GroundPose& target, const ParkSettings& s) {
    const Vector2 out = Ahead(target.yaw);
    const Vector2 offset = trailer.at - target.at;
    const float along = glm::dot(offset, out);
    const float across = glm::dot(offset, RightOf(target.yaw));
    return along > 0.5f && std::fabs(across) < s.inLineLateral &&
           std::fabs(AngleFrom(trailer.yaw, target.yaw)) < s.inLineAngle;
}

}  // namespace

ParkPlan PlanPark(const RigPose& rig, const RigGeometry& g, const GroundPose& target,
                  const ParkSettings& settings) {
    ParkPlan plan;
    plan.target = target;
    const Vector2 out = Ahead(target.yaw);
    const GroundPose trailer = TrailerPoseOf(rig, g);
    if (InLine(trailer, target, settings)) {
        plan.setUp = trailer;
        // Back from where the axle is, along the spot's line, and on past the spot a little
        // so the look-ahead never runs out.
        const float along = glm::dot(trailer.at - target.at, out);
        plan.reverse = StraightPath(target.at + out * along, target.at - out * kRunOn);
        plan.reverseEnd = along;
        return plan;
    }
    // The trailer's straight run ends at the set-up pose; it must not cross the spot facing
    // out, or the spot's check would take a forward pass for a parked trailer.
    const float run = settings.straightRuns * g.trailerLength;
    const float setUpRun = std::max(settings.setUpRun, run + kClearOfSpot);
    plan.setUp = {target.at + out * setUpRun, target.yaw};
    plan.reverse = StraightPath(plan.setUp.at, target.at - out * kRunOn);
    plan.reverseEnd = setUpRun;
    // The truck stops where its trailer's axle is at the set-up pose, after a straight run
    // long enough for the trailer to fall in line behind it.
    const float reach = g.trailerLength + g.hitchOffset;
    const Vector2 stop = plan.setUp.at + out * reach;
    const Vector2 lineUp = stop - out * run;
    GroundPath turn = ShortestTurningPath(rig.truck, {lineUp, target.yaw}, settings.turnRadius);
    std::vector<Vector2> points = turn.points();
    if (points.empty()) points.push_back(rig.truck.at);
    const GroundPath straight = StraightPath(lineUp, stop + out * kRunOn);
    points.insert(points.end(), straight.points().begin() + 1, straight.points().end());
    plan.forward = GroundPath(std::move(points));
    plan.forwardEnd = plan.forward.length() - kRunOn;
    return plan;
}

}  // namespace lh::autopilot
