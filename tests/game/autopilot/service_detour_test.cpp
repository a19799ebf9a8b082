#include "game/autopilot/service_detour.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lh {
namespace {

// A straight lane northwards along x = 3 (the lane right of a centre line at x = 0), and a
// station 28 m right of the centre line, as the map lays them out.
RoutePath Lane(float length = 3000) {
    std::vector<Vector2> points;
    for (float z = 0; z <= length; z += 4) points.push_back({3, z});
    return RoutePath(std::move(points));
}
const GroundPose kStation{{28, 1500}, {0, 1}};

float Gap(const Vector2& a, const Vector2& b) { return glm::distance(a, b); }

TEST(ServiceDetour, LeavesTheLaneStopsInTheZoneAndComesBackGently) {
    const RoutePath road = Lane();
    const auto detour = PlanServiceDetour(road, 1000, kStation);
    ASSERT_TRUE(detour);
    EXPECT_NEAR(detour->along, 1500, 1);
    // Off the lane where it starts, back on it where it says.
    EXPECT_LT(Gap(detour->in.front(), road.At(1000)), 0.1f);
    EXPECT_LT(Gap(detour->out.back(), road.At(detour->rejoin)), 0.5f);
    // The stop: inside the station's zone (20 m across, 40 along), the cab well in, and in
    // the lane under the canopy, clear of its pillars 7 m either side.
    const Vector2 stop = detour->in.back();
    EXPECT_EQ(stop, detour->out.front());
    EXPECT_NEAR(stop.x, 27, 0.5f);
    EXPECT_GT(stop.y, 1500);
    EXPECT_LT(stop.y, 1510);
    // Bends a loaded rig takes at town speed, and never a step backwards.
    EXPECT_GT(TightestRadius(detour->in, 10), 50);
    EXPECT_GT(TightestRadius(detour->out, 10), 50);
    for (const auto* way : {&detour->in, &detour->out}) {
        for (size_t i = 1; i < way->size(); ++i) EXPECT_GE((*way)[i].y, (*way)[i - 1].y);
    }
}

TEST(ServiceDetour, NoneForAStationItCannotTurnInto) {
    const RoutePath road = Lane();
    struct Case {
        std::string name;
        float from;
        GroundPose station;
    } cases[] = {
        {"across the road", 1000, {{-28, 1500}, {0, -1}}},
        {"serving the other way", 1000, {{28, 1500}, {0, -1}}},
        {"too close to turn off", 1400, kStation},
        {"behind the truck", 2000, kStation},
        {"far from the road", 1000, {{150, 1500}, {0, 1}}},
    };
    for (const Case& c : cases) EXPECT_FALSE(PlanServiceDetour(road, c.from, c.station)) << c.name;
}

}  // namespace
}  // namespace lh
