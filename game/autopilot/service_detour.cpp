#include "game/autopilot/service_detour.hpp"

#include <algorithm>
#include <cmath>

namespace lh {
namespace {

// In the station's frame: +z the way its traffic goes, +x away from the road.
constexpr float kStopAcross = -1;  // the lane under the canopy, clear of pillars and pumps
constexpr float kStopAlong = 6;    // rear axle here: the cab well inside the zone
constexpr float kLeave = -150;     // the easing off the lane starts
constexpr float kOnApron = -50;    // and is done at the apron's start
constexpr float kOffApron = 50;
constexpr float kRejoin = 150;
constexpr float kStep = 2;
constexpr float kBesideRoad = 45;  // farthest a station stands from the lane it serves

float Ease(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

std::optional<ServiceDetour> PlanServiceDetour(const RoutePath& road, float from,
                                               const GroundPose& station) {
    const Vector2 ahead = station.heading;
    const Vector2 right{ahead.y, -ahead.x};
    ServiceDetour detour;
    detour.along = road.Project(station.at, from, 3000);
    const Vector2 beside = road.At(detour.along);
    if (glm::distance(beside, station.at) > kBesideRoad) return std::nullopt;
    if (glm::dot(road.DirectionAt(detour.along), ahead) < 0.95f) return std::nullopt;
    if (glm::dot(beside - station.at, right) > 0) return std::nullopt;  // across the road
    if (detour.along + kLeave < from) return std::nullopt;              // too close to turn off
    const Vector2 stop = station.at + right * kStopAcross + ahead * kStopAlong;
    detour.rejoin = detour.along + kRejoin + 10;
    bool stopped = false;
    for (float s = from; s <= detour.rejoin; s += kStep) {
        const Vector2 p = road.At(s);
        const float z = glm::dot(p - station.at, ahead);
        const float x = glm::dot(p - station.at, right);
        const float share = z < 0 ? Ease(kLeave, kOnApron, z) : 1 - Ease(kOffApron, kRejoin, z);
        const Vector2 shifted = p + right * ((kStopAcross - x) * share);
        if (!stopped && z >= kStopAlong) {
            detour.in.push_back(stop);
            detour.out.push_back(stop);
            stopped = true;
        }
        (stopped ? detour.out : detour.in).push_back(shifted);
    }
    if (!stopped || detour.in.size() < 2 || detour.out.size() < 2) return std::nullopt;
    return detour;
}

}  // namespace lh
