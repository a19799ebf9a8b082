#include "game/autopilot/route_path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lh {
namespace {

std::vector<Vector2> Line(Vector2 from, Vector2 to, int steps = 10) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) out.push_back(from + (to - from) * (float(i) / float(steps)));
    return out;
}

std::vector<Vector2> Flip(std::vector<Vector2> piece) {
    std::reverse(piece.begin(), piece.end());
    return piece;
}

// A route's pieces come in any order, some drawn backwards; the chain starts at the depot end
// of the first and drives every piece once, in order.
struct ChainCase {
    std::string name;
    std::vector<std::vector<Vector2>> pieces;
};

class RouteChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(RouteChain, DrivesEveryPieceFromTheDepotToTheEnd) {
    std::vector<std::string> gaps;
    const RoutePath path = RoutePath::Chain(GetParam().pieces, {0, -5}, 5, gaps);
    EXPECT_TRUE(gaps.empty()) << gaps.front();
    EXPECT_NEAR(path.length(), 300, 0.5f);
    EXPECT_NEAR(glm::distance(path.points().front(), Vector2(0, 0)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(path.points().back(), Vector2(100, 200)), 0, 1e-3f);
    // The path never doubles back on itself (it turns a corner at most).
    for (float s = 0; s + 10 < path.length(); s += 10) {
        EXPECT_GE(glm::dot(path.DirectionAt(s), path.DirectionAt(s + 10)), -1e-3f) << s;
    }
}

const auto kExit = Line({0, 0}, {0, 100});
const auto kRoad = Line({0, 100}, {0, 200});
const auto kEnter = Line({0, 200}, {100, 200});

INSTANTIATE_TEST_SUITE_P(Pieces, RouteChain,
                         ::testing::Values(ChainCase{"InOrder", {kExit, kRoad, kEnter}},
                                           ChainCase{"Shuffled", {kExit, kEnter, kRoad}},
                                           ChainCase{"ExitAndEntryDrawnFromTheDepot",
                                                     {Flip(kExit), kRoad, Flip(kEnter)}},
                                           ChainCase{"RoadDrawnAgainstTheWay",
                                                     {kExit, Flip(kRoad), kEnter}}),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(RouteChainGaps, APieceOffTheWayIsReportedNotDriven) {
    std::vector<std::string> gaps;
    const RoutePath path =
        RoutePath::Chain({kExit, kRoad, Line({500, 500}, {600, 500})}, {0, 0}, 5, gaps);
    ASSERT_FALSE(gaps.empty());
    EXPECT_NEAR(path.length(), 200, 0.5f);
}

TEST(RouteSpeeds, SlowForABendBrakeBeforeItAndStopAtTheEnd) {
    // 200 m straight, a quarter circle of 30 m radius, 200 m straight.
    std::vector<Vector2> points = Line({0, 0}, {0, 200}, 40);
    for (int i = 1; i <= 30; ++i) {
        const float a = float(i) / 30 * 1.5707963f;
        points.push_back({30 - 30 * std::cos(a), 200 + 30 * std::sin(a)});
    }
    for (int i = 1; i <= 40; ++i) points.push_back({30 + 5.0f * float(i), 230});
    const RoutePath path(points);
    const SpeedPlan plan = PlanSpeeds(path, 25, 2, 1.5f);
    const float bend = 200 + 23.5f;  // the middle of the arc
    EXPECT_NEAR(plan.At(bend), std::sqrt(2.0f * 30), 1.0f);
    EXPECT_NEAR(plan.At(20), 25, 0.1f) << "free road";
    EXPECT_LT(plan.At(180), 25) << "braking for the bend before it";
    EXPECT_GT(plan.At(180), plan.At(bend));
    EXPECT_FLOAT_EQ(plan.At(path.length()), 0);
    EXPECT_GT(TurnAhead(path, 190, 80), 1.4f) << "a right turn";
}

struct SteerCase {
    std::string name;
    Vector2 target;
    float sign;
};

class Pursuit : public ::testing::TestWithParam<SteerCase> {};

// Heading north at the origin: a target to the east is a right turn; behind to the east, the
// tail swings right, which also wants the wheel right.
TEST_P(Pursuit, SteersTowardsTheTarget) {
    const float steer = PursuitSteer({0, 0}, {0, 1}, GetParam().target, 4, 0.6f);
    if (GetParam().sign == 0) {
        EXPECT_NEAR(steer, 0, 1e-5f);
    } else {
        EXPECT_GT(steer * GetParam().sign, 0.05f) << steer;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Pursuit,
                         ::testing::Values(SteerCase{"Ahead", {0, 20}, 0},
                                           SteerCase{"AheadRight", {5, 20}, 1},
                                           SteerCase{"AheadLeft", {-5, 20}, -1},
                                           SteerCase{"BehindRight", {5, -20}, 1},
                                           SteerCase{"BehindLeft", {-5, -20}, -1}),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace lh
