/*
 * Checks the physics world through what a game sees: transforms, velocities, sleep state and which
 * body a collider belongs to. Most tests build a few objects in the fixture's scene, run fixed
 * steps of 0.02 s and compare. Changes to the hierarchy, to enabled flags or to a transform are
 * made between steps, and a step must run before their results are read. The determinism test
 * stands apart and builds its own scene, loop and world twice.
 */
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "physics_fixture.hpp"

namespace lh::test {
namespace {

using WorldTest = PhysicsFixture;

TEST_F(WorldTest, FixedStepZeroOrTimeScaleZeroStandsStill) {
    struct Case {
        float fixedStep;
        float timeScale;
    };
    for (Case c : {Case{0, 1}, Case{0.02f, 0}}) {
        GameObject* ball = Ball("Ball", {0, 10, 0});
        // The sideways velocity makes even one stray step visible in x, which is why the position
        // can be compared exactly.
        ball->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
        Time::SetFixedDeltaTime(c.fixedStep);
        Time::SetTimeScale(c.timeScale);
        const int64_t before = world.stepCount();
        Step(1.0f / 60, 30);
        EXPECT_EQ(world.stepCount(), before);
        EXPECT_EQ(ball->transform().position(), Vector3(0, 10, 0));
        // And back to normal: it falls.
        Time::SetFixedDeltaTime(0.02f);
        Time::SetTimeScale(1);
        Steps(10);
        EXPECT_LT(ball->transform().position().y, 10);
        // Destruction waits for the end of the frame, so a step runs before the next case puts its
        // ball in the same place.
        Destroy(ball);
        Steps(1);
    }
}

TEST_F(WorldTest, BodiesComeToRestAndWakeOnForce) {
    Ground();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetMass(50);
    Steps(200);
    EXPECT_TRUE(rb->IsSleeping());
    // An impulse of 5000 on 50 kg is a jump of about 100 m/s. It must wake the crate at once,
    // before any step, or the push would be lost on a sleeping body.
    rb->AddForce({0, 0, 5000}, ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    EXPECT_GT(crate->transform().position().z, 0.5f);

    // The crate is still moving here, so putting it to sleep must also zero its velocity; waking
    // it does not need a step either.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3(0));
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(WorldTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    GameObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 2});
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetKinematic(true);
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>()->SetMass(10);
    Steps(10);
    for (int i = 0; i < 100; ++i) {
        // Each target builds on the position the previous step wrote back to the transform, so 100
        // moves of 0.05 m add up to 5 m, from x = -3 to 2, only if none is dropped. The pusher's
        // front face then stands at x = 2.5, and the crate that began at 0 has to be ahead of it.
        kin->MovePosition(pusher->transform().position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(pusher->transform().position().y, 1, 1e-5f);  // no gravity on it
    EXPECT_GT(crate->transform().position().x, 2.4f);
}

TEST_F(WorldTest, SettingTheTransformTeleportsAndKeepsVelocity) {
    GameObject* ball = Ball("Ball", {0, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 1});
    Steps(1);
    // The jump is along x and the velocity along z, so each can be checked without the other. The
    // body must take the new position without its speed being reset.
    ball->transform().SetPosition({100, 5, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 100, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
}

TEST_F(WorldTest, CompoundBodyUsesChildCollidersAndCentreOfMass) {
    Ground();
    GameObject* cart = Make("Cart");
    cart->transform().SetPosition({0, 2, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetMass(100);
    // Positions are in world space: the boxes sit 1 m to either side of the cart's origin and
    // level with it, so the computed centre of mass has x = 0.
    Box("Left", {-1, 2, 0}, {1, 1, 1}, cart);
    Box("Right", {1, 2, 0}, {1, 1, 1}, cart);
    Steps(1);
    EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-5f);
    Steps(150);
    // Rests on both boxes: half a metre up, level.
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::dot(cart->transform().up(), kUp), 1, 1e-3f);
    // A centre set by hand replaces the computed one. At x = 0.5 it is still between the boxes'
    // outer edges at -1.5 and 1.5, so the cart stays level.
    rb->SetCenterOfMass({0.5f, 0, 0});
    EXPECT_EQ(rb->centerOfMass(), Vector3(0.5f, 0, 0));
    Steps(2);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, 0.05f);
}

TEST_F(WorldTest, DestroyingOneColliderOfABodyKeepsTheRest) {
    Ground();
    GameObject* cart = Make("Cart");
    cart->transform().SetPosition({0, 2, 0});
    cart->AddComponent<Rigidbody>()->SetMass(100);
    Box("Left", {-1, 2, 0}, {1, 1, 1}, cart);
    GameObject* right = Box("Right", {1, 2, 0}, {1, 1, 1}, cart);
    Steps(20);
    const int before = world.colliderCount();
    // After 20 steps the cart has fallen only about 0.8 m and is still in the air, so it loses the
    // box before landing.
    Destroy(right->GetComponent<BoxCollider>());
    Steps(150);
    EXPECT_EQ(world.colliderCount(), before - 1);
    // It tips over onto the remaining box and rests on it.
    EXPECT_GT(cart->transform().position().y, 0);
    // The cart's origin is 1 m from the left box's centre, which rests about 0.5 m up, so 1.5 m is
    // the most it could reach even on end.
    EXPECT_LT(cart->transform().position().y, 1.5f);
}

TEST_F(WorldTest, ReparentingMovesAColliderToTheNewBody) {
    GameObject* a = Make("A");
    a->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* b = Make("B");
    b->transform().SetPosition({10, 0, 0});
    b->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* part = Box("Part", {0, 0, 0}, {1, 1, 1}, a);
    auto* col = part->GetComponent<BoxCollider>();
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), a->GetComponent<Rigidbody>());
    part->transform().SetParent(&b->transform(), false);
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), b->GetComponent<Rigidbody>());
    // With its body disabled the collider has no body to belong to, and must report null rather
    // than the old one.
    b->GetComponent<Rigidbody>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
}

TEST_F(WorldTest, ColliderSwitchedOffLeavesTheWorld) {
    Ground();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    Steps(20);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    GameObject::Find("Ground")->SetActive(false);
    // Twenty steps are 0.4 s, a fall of about 0.8 m, enough to take the centre from 0.5 to below
    // zero.
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 0);
}

// Each run starts from nothing: its own scene, loop and world, as a new game would.
uint64_t RunBalls() {
    Time::Reset();
    Physics::SetGravity({0, -9.81f, 0});
    Scene scene("Run");
    Scene::SetActive(&scene);
    PhysicsWorld world;
    MainLoop loop;
    loop.AddSystem(SystemSlot::Physics, &world);
    GameObject* ground = scene.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    for (int i = 0; i < 10; ++i) {
        GameObject* b = scene.CreateGameObject("Ball");
        // Staggered places and different spins make the balls meet off centre, where a change in
        // the order of contacts can reach the final hash.
        b->transform().SetPosition({0.3f * i, 1.0f + i, 0.1f * i});
        b->AddComponent<SphereCollider>();
        b->AddComponent<Rigidbody>()->SetAngularVelocity({0, static_cast<float>(i), 0});
    }
    GameObject* crate = scene.CreateGameObject("Crate");
    crate->transform().SetPosition({0, 3, 2});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetMass(20);
    for (int i = 0; i < 120; ++i) loop.Step(0.02f);
    const uint64_t hash = world.StateHash();
    Scene::SetActive(nullptr);
    return hash;
}

// Uses no fixture, because the fixture's world would already be the instance and a second one is
// refused. The world of the first run is gone when RunBalls returns, before the next is made.
TEST(PhysicsDeterminismTest, SameInputsGiveTheSameState) {
    const uint64_t first = RunBalls();
    EXPECT_EQ(first, RunBalls());
    Time::Reset();
}

TEST_F(WorldTest, ASecondWorldIsRefused) {
    PhysicsWorld second;
    EXPECT_EQ(PhysicsWorld::Instance(), &world);
    loop.AddSystem(SystemSlot::Physics, &second);
    Ball("Ball", {0, 5, 0});
    Steps(5);
    EXPECT_EQ(second.bodyCount(), 0);
    EXPECT_EQ(world.bodyCount(), 1);
    // The loop belongs to the fixture and outlives this local world, so it must let go of the
    // pointer first.
    loop.RemoveSystem(&second);
}

}  // namespace
}  // namespace lh::test
