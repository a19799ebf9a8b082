/*
 * Drops and pushes bodies through a stepped physics world, then checks which contact callbacks the
 * components on them received. The scene, the world and the ContactLog listener come from the
 * shared fixture; a test builds its objects, runs some steps of 0.02 s and reads the log. The
 * layer matrix is shared static state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/layers.hpp"
#include "physics_fixture.hpp"

namespace lh::test {
namespace {

using CollisionTest = PhysicsFixture;

TEST_F(CollisionTest, RelativeVelocityIsTheClosingSpeedBeforeTheHit) {
    struct Case {
        float height;
    };
    for (Case c : {Case{1.0f}, Case{5.0f}}) {
        GameObject* ground = Ground();
        auto* groundLog = ground->AddComponent<ContactLog>();
        // The ball's radius is 0.5, so its centre starts that much higher and its lowest point
        // falls exactly c.height.
        GameObject* ball = Ball("Ball", {0, c.height + 0.5f, 0});
        auto* ballLog = ball->AddComponent<ContactLog>();
        // Three seconds, ample for the longer case: a fall of 5 m takes about 1.01 s.
        Steps(150);
        ASSERT_EQ(ballLog->collisions.size(), 1u) << c.height;
        // Speed after a free fall, v = sqrt(2gh): about 4.43 m/s from 1 m and 9.90 m/s from 5 m.
        // The tolerance below comes to about 0.29 m/s.
        const float expected = std::sqrt(2 * 9.81f * c.height);
        const Collision& hit = ballLog->collisions[0];
        // Within the speed gained in one step either side.
        EXPECT_NEAR(glm::length(hit.relativeVelocity), expected, 9.81f * kStep * 1.5f) << c.height;
        EXPECT_GT(hit.relativeVelocity.y, 0);  // the ground comes up at the ball
        EXPECT_EQ(hit.gameObject, ground);
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_GE(hit.contactCount, 1);
        // The normal points towards the object that hears the callback, here up at the ball.
        EXPECT_GT(hit.contacts()[0].normal.y, 0.9f);
        ASSERT_EQ(groundLog->collisions.size(), 1u);
        EXPECT_EQ(groundLog->collisions[0].gameObject, ball);
        EXPECT_EQ(groundLog->collisions[0].rigidbody, ball->GetComponent<Rigidbody>());
        // Each side gets the velocity of the other relative to itself, so the ground sees the ball
        // come down.
        EXPECT_LT(groundLog->collisions[0].relativeVelocity.y, 0);
        Destroy(ground);
        Destroy(ball);
        // Lets the removal go through before the next case builds its own ground and ball.
        Steps(1);
    }
}

// Counts hits the way the damage model does: road contacts are told apart by layer.
class RoadAware : public Component {
  public:
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject->layer == Layers::NameToLayer("Road")) {
            ++road;
        } else {
            ++other;
        }
    }
    int road = 0;
    int other = 0;
};

TEST_F(CollisionTest, RoadLayerContactIsToldApart) {
    GameObject* road = Ground();
    road->layer = Layers::NameToLayer("Road");
    // The wall's near face is at x = 2.5 and the crate's front at 0.5, so the crate has 2 m to
    // slide: about 13 steps at 8 m/s, well within the 30 below.
    Box("Wall", {3, 1, 0}, {1, 2, 4});
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>()->SetMass(100);
    auto* aware = crate->AddComponent<RoadAware>();
    Steps(10);
    EXPECT_EQ(aware->road, 1);
    EXPECT_EQ(aware->other, 0);
    crate->GetComponent<Rigidbody>()->SetVelocity({8, 0, 0});
    Steps(30);
    EXPECT_EQ(aware->other, 1);
}

TEST_F(CollisionTest, IgnoredLayersPassThroughEachOther) {
    const int a = Layers::NameToLayer("Props");
    const int b = Layers::NameToLayer("Road");
    Physics::IgnoreLayerCollision(a, b);
    // Asked with the layers swapped, since the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(b, a));
    GameObject* ground = Ground();
    ground->layer = b;
    GameObject* ball = Ball("Ball", {0, 2, 0});
    ball->layer = a;
    auto* log = ball->AddComponent<ContactLog>();
    // One second of free fall covers about 4.9 m, taking the ball from y = 2 to nearly -3, clear
    // through the ground.
    Steps(50);
    EXPECT_LT(ball->transform().position().y, -2);
    EXPECT_TRUE(log->collisions.empty());

    // Colliding again: a fresh ball lands.
    Physics::IgnoreLayerCollision(a, b, false);
    GameObject* second = Ball("Second", {5, 2, 0});
    second->layer = a;
    Steps(100);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.05f);
}

TEST_F(CollisionTest, LayerMatrixAlsoStopsTriggers) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    zone->layer = Layers::kWater;
    auto* log = zone->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(Layers::kWater, Layers::kDefault);
    GameObject* ball = Ball("Ball", {0, 0, 0});
    // Without gravity the ball stays inside the zone, so an empty log can't be put down to the
    // ball having left.
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(5);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(CollisionTest, ComponentDestroyedInCollisionCallbackHearsNoMore) {
    // Two balls land on the ground in the same step; the ground's listener goes at the first.
    class OneShot : public Component {
      public:
        void OnCollisionEnter(const Collision&) override {
            ++*heard;
            Destroy(this);
        }
        // Points at a counter in the test body, because the component is gone by the time the
        // count is checked.
        int* heard = nullptr;
    };
    GameObject* ground = Ground();
    int heard = 0;
    ground->AddComponent<OneShot>()->heard = &heard;
    Ball("A", {-2, 1, 0});
    Ball("B", {2, 1, 0});
    Step(kStep * 8);  // one frame of eight steps
    Steps(60);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace lh::test
