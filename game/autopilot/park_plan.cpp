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

bool InYard(const Vector2& p, const ParkSettings& s) {
    const Vector2 offset = p - s.yardCentre.at;
    return std::fabs(glm::dot(offset, RightOf(s.yardCentre.yaw))) <
               s.yardHalfSize.x - s.yardMargin &&
           std::fabs(glm::dot(offset, Ahead(s.yardCentre.yaw))) < s.yardHalfSize.y - s.yardMargin;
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
    // The turn onto the line ends where the straight run starts; the turn reaches a radius
    // further in, so that point stands that far and the spot's clearance out from the spot.
    const float run = settings.straightRuns * g.trailerLength;
    const float reach = g.trailerLength + g.hitchOffset;
    const float setUpRun = std::max({settings.setUpRun, run + kClearOfSpot,
                                     run - reach + settings.turnRadius + settings.spotClearance});
    plan.setUp = {target.at + out * setUpRun, target.yaw};
    plan.reverse = StraightPath(plan.setUp.at, target.at - out * kRunOn);
    plan.reverseEnd = setUpRun;
    // The truck stops where its trailer's axle is at the set-up pose, after a straight run
    // long enough for the trailer to fall in line behind it.
    const Vector2 stop = plan.setUp.at + out * reach;
    const Vector2 lineUp = stop - out * run;
    // The turn keeps the truck off the bay, with room for the trailer cutting inside it, and
    // inside the yard.
    const auto keepOff = [&](const Vector2& p) {
        const Vector2 offset = p - target.at;
        const bool overTheBay =
            std::fabs(glm::dot(offset, RightOf(target.yaw))) < settings.bayHalfWidth + 4 &&
            std::fabs(glm::dot(offset, out)) < settings.bayHalfLength + 3;
        return overTheBay || (settings.hasYard && !InYard(p, settings));
    };
    GroundPath turn =
        ShortestTurningPath(rig.truck, {lineUp, target.yaw}, settings.turnRadius, 0.5f, keepOff);
    std::vector<Vector2> points = turn.points();
    if (points.empty()) points.push_back(rig.truck.at);
    const GroundPath straight = StraightPath(lineUp, stop + out * kRunOn);
    points.insert(points.end(), straight.points().begin() + 1, straight.points().end());
    plan.forward = GroundPath(std::move(points));
    plan.forwardEnd = plan.forward.length() - kRunOn;
    return plan;
}

}  // namespace lh::autopilot
