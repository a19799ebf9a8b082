// A static collider stays where it was placed until code moves it or a parent: each step
// skips the trees where nothing moved, and must still see every way a move can come.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "physics_fixture.hpp"

namespace lh::test {
namespace {

// Map/Section/Post, a 1 m static post at (5, 0, 0) under a section with a sibling, and a
// depot elsewhere.
struct Yard {
    GameObject* map;
    GameObject* section;
    GameObject* post;
    GameObject* sibling;
    GameObject* depot;
};

// What a ray straight down at (x, z) meets first.
std::string HitAt(const Vector3& at) {
    RaycastHit hit;
    if (!Physics::Raycast({at.x, 10, at.z}, {0, -1, 0}, hit)) return "nothing";
    return hit.collider->gameObject().name;
}

struct MoveCase {
    std::string name;
    std::function<void(Yard&)> move;
    Vector3 expected;  // where the post stands afterwards
};

class StaticSyncTest : public PhysicsFixture, public ::testing::WithParamInterface<MoveCase> {
  protected:
    Yard Build() {
        Yard y{};
        y.map = Make("Map");
        y.section = Make("Section", y.map);
        y.post = Box("Post", {5, 0, 0}, {1, 1, 1}, y.section);
        y.sibling = Box("Sibling", {-5, 0, 0}, {1, 1, 1}, y.section);
        y.depot = Make("Depot");
        y.depot->transform().SetPosition({20, 0, 20});
        return y;
    }
};

TEST_P(StaticSyncTest, StepsSeeTheMove) {
    Yard y = Build();
    Steps(5);  // settled: several steps in which nothing moved
    ASSERT_EQ(HitAt({5, 0, 0}), "Post");
    GetParam().move(y);
    Steps(1);
    EXPECT_EQ(HitAt(GetParam().expected), "Post");
    EXPECT_EQ(HitAt({5, 0, 0}), "nothing");
    // And it stays there through steps in which nothing moves.
    Steps(3);
    EXPECT_EQ(HitAt(GetParam().expected), "Post");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StaticSyncTest,
    ::testing::Values(MoveCase{"ItsOwnPosition",
                               [](Yard& y) {
                                   y.post->transform().SetPosition({5, 0, 8});
                               },
                               {5, 0, 8}},
                      MoveCase{"ItsParent",
                               [](Yard& y) {
                                   y.section->transform().SetLocalPosition({0, 0, -7});
                               },
                               {5, 0, -7}},
                      MoveCase{"ItsRootTurned",
                               [](Yard& y) {
                                   y.map->transform().SetLocalEulerAngles({0, 90, 0});
                               },
                               {0, 0, -5}},
                      MoveCase{"ItsParentScaled",
                               [](Yard& y) {
                                   y.section->transform().SetLocalScale({2, 2, 2});
                               },
                               {10, 0, 0}},
                      MoveCase{"ReparentedKeepingItsLocalPose",
                               [](Yard& y) {
                                   y.post->transform().SetParent(&y.depot->transform(), false);
                               },
                               {25, 0, 20}},
                      MoveCase{"AfterASiblingMovedInTheSameStep",
                               [](Yard& y) {
                                   y.sibling->transform().SetPosition({-5, 0, 9});
                                   y.post->transform().SetPosition({5, 0, 9});
                               },
                               {5, 0, 9}},
                      MoveCase{"RightAfterAQueryBetweenSteps",
                               [](Yard& y) {
                                   EXPECT_EQ(HitAt({5, 0, 0}), "Post");  // the query syncs first
                                   y.section->transform().SetLocalPosition({0, 0, 6});
                               },
                               {5, 0, 6}}),
    [](const ::testing::TestParamInfo<MoveCase>& c) { return c.param.name; });

// The colliders on a body's children ride with it, and follow their own moves too: seen at
// the next step, also when made while the body was hidden.
using ChildSyncTest = PhysicsFixture;

TEST_F(ChildSyncTest, ABodysChildColliderFollowsItsOwnMoves) {
    GameObject* cart = Make("Cart");
    cart->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* bumper = Box("Bumper", {2, 0, 0}, {1, 1, 1}, cart);
    Steps(3);
    ASSERT_EQ(HitAt({2, 0, 0}), "Bumper");

    bumper->transform().SetLocalPosition({0, 0, 3});
    Steps(1);
    EXPECT_EQ(HitAt({0, 0, 3}), "Bumper");
    EXPECT_EQ(HitAt({2, 0, 0}), "nothing");

    cart->SetActive(false);
    Steps(2);
    bumper->transform().SetLocalPosition({-4, 0, 0});
    Steps(2);
    cart->SetActive(true);
    Steps(1);
    EXPECT_EQ(HitAt({-4, 0, 0}), "Bumper");
    EXPECT_EQ(HitAt({0, 0, 3}), "nothing");
}

}  // namespace
}  // namespace lh::test
