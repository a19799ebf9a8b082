#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/start/move_road.hpp"
#include "tests/game/start/welcome_fixture.hpp"

namespace lh::test {
namespace {

class Road : public WelcomeFixture {
  protected:
    static MoveRoad& Mover() { return *ComponentAtPath<MoveRoad>("Road"); }
    static int CarsDriving() {
        int shown = 0;
        for (const auto& car : Mover().trafficSpawned) shown += car && car->activeSelf() ? 1 : 0;
        return shown;
    }
};

struct ResetCase {
    const char* name;
    const char* group;  // "roads", "mountains", "trees"
    float z;            // where the piece stands before the step
    Vector3 after;      // where it stands after one step of 0.1 s
};
class RoadResets : public Road, public ::testing::WithParamInterface<ResetCase> {};

// A piece at its limit jumps to the front (x and y too) and moves back in the same step;
// short of it, it only moves back. The scene's speeds: road and trees 30, mountains 4.
TEST_P(RoadResets, PiecesGoBackToTheFront) {
    const ResetCase& c = GetParam();
    Enter();
    MoveRoad& road = Mover();
    const std::string group = c.group;
    auto& pieces = group == "roads"       ? road.roads
                   : group == "mountains" ? road.mountains
                                          : road.trees;
    ASSERT_FALSE(pieces.empty());
    Transform& piece = pieces.front()->transform();
    piece.SetLocalPosition({3, 1, c.z});
    road.Step(0.1f);
    const Vector3 p = piece.localPosition();
    EXPECT_NEAR(p.x, c.after.x, 1e-4f);
    EXPECT_NEAR(p.y, c.after.y, 1e-4f);
    EXPECT_NEAR(p.z, c.after.z, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RoadResets,
    ::testing::Values(ResetCase{"RoadAtItsLimit", "roads", -166, {0, 0, 80}},
                      ResetCase{"RoadShortOfIt", "roads", -165.9f, {3, 1, -168.9f}},
                      ResetCase{"MountainAtItsLimit", "mountains", -1800, {0, 0, 599.6f}},
                      ResetCase{"MountainShortOfIt", "mountains", -1799, {3, 1, -1799.4f}},
                      ResetCase{"TreesAtTheirLimit", "trees", -380, {0, 0, 377}},
                      ResetCase{"TreesShortOfIt", "trees", -379, {3, 1, -382}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Each template has one prepared copy: hidden at the start of the overtaking lane, without
// the body that would make physics move it, its wheels turning.
TEST_F(Road, TrafficCopiesWaitHiddenAtTheStart) {
    Enter();
    MoveRoad& road = Mover();
    ASSERT_EQ(road.trafficSpawned.size(), road.traffic.size());
    ASSERT_FALSE(road.trafficSpawned.empty());
    for (const auto& ref : road.trafficSpawned) {
        GameObject* car = ref.Get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->transform().parent()->gameObject().name, "Traffic");
        EXPECT_EQ(car->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(DescendantByPath(car, "Wheels/FL")->GetComponent<WheelSpin>(), nullptr);
        if (car == road.selectedTraffic.Get()) continue;
        EXPECT_FALSE(car->activeSelf());
        const Vector3 p = car->transform().localPosition();
        EXPECT_NEAR(p.x, -4, 1e-4f);
        EXPECT_NEAR(p.y, -1.94f, 1e-4f);
        EXPECT_NEAR(p.z, -60, 1.0f);
    }
}

// The draw of 7 in 1000 starts one car; it overtakes at 15 units a second and, past 20,
// goes back hidden. Never two at once.
TEST_F(Road, OneCarOvertakesAtATime) {
    Enter();
    MoveRoad& road = Mover();
    constexpr float dt = 1.0f / 60;
    int steps = 0;
    while (!road.isTrafficRunning && steps < 100000) {
        road.Step(dt);
        ++steps;
        ASSERT_LE(CarsDriving(), 1);
    }
    ASSERT_TRUE(road.isTrafficRunning) << "no 7 in " << steps << " draws";
    EXPECT_EQ(CarsDriving(), 1);
    Transform& car = road.selectedTraffic->transform();
    const float start = car.localPosition().z;
    road.Step(dt);
    EXPECT_NEAR(car.localPosition().z, start + 15 * dt, 1e-4f);
    int drive = 0;
    while (road.isTrafficRunning && drive < 10000) {
        road.Step(dt);
        ++drive;
        ASSERT_LE(CarsDriving(), 1);
    }
    EXPECT_FALSE(road.isTrafficRunning);
    EXPECT_EQ(CarsDriving(), 0);
    EXPECT_NEAR(drive * 15 * dt, 20 - start, 0.5f) << "it drove to 20 and went back";
    EXPECT_NEAR(car.localPosition().z, -60 + 15 * dt, 1e-3f);
}

// Without any template there is nothing to draw for: the draw is skipped altogether.
TEST_F(Road, NoTrafficNoDraw) {
    GameObject* holder = Make("Road");
    Make("Traffic", holder);
    auto* road = holder->AddComponent<MoveRoad>();
    Step();
    Random::InitState(11);
    for (int i = 0; i < 5000; ++i) road->Step(1.0f / 60);
    const int next = Random::Range(0, 1000000);
    Random::InitState(11);
    EXPECT_EQ(next, Random::Range(0, 1000000)) << "the generator was not drawn from";
    EXPECT_FALSE(road->isTrafficRunning);
}

// The loop runs in the screen's frames, at most one step a frame.
TEST_F(Road, TheSceneryMovesWhileTheScreenShows) {
    Enter();
    Transform& tile = Mover().roads.front()->transform();
    const float before = tile.localPosition().z;
    Step(0.1f, 3);
    EXPECT_NEAR(tile.localPosition().z, before - 3 * 30 * 0.1f, 1e-3f);
}

}  // namespace
}  // namespace lh::test
