// Disabled colliders and bodies keep their place in the world for when they come back, as
// pooled traffic does many times a minute: coming back must be as good as new.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/internal/registry.hpp"
#include "physics_fixture.hpp"
#include "tests/support/process_state.hpp"

namespace lh::test {
namespace {

class ParkingTest : public PhysicsFixture {
  protected:
    // A pooled car: a kinematic body, its hull, and a trigger child as traffic has.
    GameObject* Car(Vector3 at) {
        GameObject* car = Box("Car", at, {2, 1.5f, 4});
        car->AddComponent<Rigidbody>()->SetKinematic(true);
        GameObject* sensor = Box("Sensor", at, {2.5f, 2, 4.5f}, car);
        sensor->GetComponent<BoxCollider>()->SetTrigger(true);
        return car;
    }
    static bool Finds(const Vector3& at, const char* name) {
        const auto found =
            Physics::OverlapSphere(at, 1, kAllLayers, QueryTriggerInteraction::Collide);
        return std::any_of(found.begin(), found.end(),
                           [&](Collider* c) { return c->gameObject().name == name; });
    }
};

TEST_F(ParkingTest, AHiddenCarComesBackWhereItIsPlacedAndTriggersAgain) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {6, 4, 6});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* car = Car({0, 0, 0});
    Steps(2);
    const int bodies = world.bodyCount(), colliders = world.colliderCount();
    ASSERT_EQ(zoneLog->Count("enter"), 2) << "hull and sensor";

    car->SetActive(false);
    Steps(2);
    EXPECT_EQ(zoneLog->Count("exit"), 0) << "a collider that leaves ends its pairs quietly";
    EXPECT_EQ(world.bodyCount(), bodies - 1);
    EXPECT_EQ(world.colliderCount(), colliders - 2);
    EXPECT_FALSE(Finds({0, 0, 0}, "Car"));

    car->transform().SetPosition({50, 0, 0});  // placed elsewhere while hidden
    car->SetActive(true);
    Steps(1);
    EXPECT_EQ(world.bodyCount(), bodies);
    EXPECT_EQ(world.colliderCount(), colliders);
    EXPECT_TRUE(Finds({50, 0, 0}, "Car"));
    EXPECT_TRUE(Finds({50, 0, 0}, "Sensor")) << "the trigger rides with its body again";
    EXPECT_FALSE(Finds({0, 0, 0}, "Car"));

    for (float x = 50; x >= 0; x -= 2) {
        car->transform().SetPosition({x, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(zoneLog->Count("enter"), 4) << "both enter again once back";
}

// A scene of its own with everything switched on and off on a schedule; the trace says, step
// by step, how things move, how many are in the world and what the zone heard.
std::vector<std::string> RunSwitching(bool rebuildEveryStep) {
    ResetProcessState();
    Physics::ResetLayerCollisions();
    auto scene = std::make_unique<Scene>("Switching");
    Scene::SetActive(scene.get());
    MainLoop loop;
    PhysicsWorld world;
    loop.AddSystem(SystemSlot::Physics, &world);
    auto box = [&](const char* name, Vector3 at, Vector3 size, GameObject* parent = nullptr) {
        GameObject* go = scene->CreateGameObject(name, parent ? &parent->transform() : nullptr);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    };
    box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    GameObject* zone = box("Zone", {0, 1, 0}, {6, 4, 6});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // A falling crate whose lid comes and goes, a pooled car driving through the zone, a
    // cart whose wagon's own body comes and goes (its box changes hands), a post.
    GameObject* crate = box("Crate", {3, 4, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>()->SetMass(5);
    auto* lid = box("Lid", {3, 4.6f, 0}, {1, 0.2f, 1}, crate)->GetComponent<BoxCollider>();
    GameObject* car = box("Car", {-12, 1, 0}, {2, 1.5f, 4});
    car->AddComponent<Rigidbody>()->SetKinematic(true);
    box("Sensor", {-12, 1, 0}, {2.5f, 2, 4.5f}, car)->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* cart = box("Cart", {-3, 2, 6}, {2, 1, 2});
    cart->AddComponent<Rigidbody>()->SetMass(50);
    auto* wagonBody = box("Wagon", {-3, 2, 8.5f}, {2, 1, 2}, cart)->AddComponent<Rigidbody>();
    auto* post = box("Post", {8, 0.5f, 8}, {1, 1, 1})->GetComponent<BoxCollider>();

    std::vector<std::string> trace;
    for (int i = 0; i < 120; ++i) {
        if (i % 7 == 3) lid->SetEnabled(!lid->enabled());
        if (i % 11 == 5) car->SetActive(!car->activeSelf());
        if (i % 5 == 2) wagonBody->SetEnabled(!wagonBody->enabled());
        if (i % 3 == 1) post->SetEnabled(!post->enabled());
        car->transform().SetPosition({-12 + 0.25f * static_cast<float>(i), 1, 0});
        if (rebuildEveryStep) physics_detail::Registry::Get().Touch();
        loop.Step(0.02f);
        trace.push_back(
            std::to_string(world.StateHash()) + " " + std::to_string(world.bodyCount()) + " " +
            std::to_string(world.colliderCount()) + " " + std::to_string(zoneLog->Count("enter")) +
            " " + std::to_string(zoneLog->Count("exit")));
    }
    loop.RemoveSystem(&world);
    scene.reset();
    ResetProcessState();
    return trace;
}

// Switching known components on and off takes a short way through the world's books; it
// must end where rebuilding them from scratch ends, step for step.
TEST(SwitchingTest, EndsWhereAFullRebuildEnds) {
    const std::vector<std::string> quick = RunSwitching(false);
    ASSERT_EQ(quick.size(), 120u);
    EXPECT_NE(quick.front(), quick.back());
    EXPECT_EQ(quick, RunSwitching(true));
}

TEST_F(ParkingTest, ABodyDisabledAndEnabledCarriesOnWithItsMotionAndSettings) {
    Physics::SetGravity({0, 0, 0});
    GameObject* ball = Ball("Ball", {0, 10, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({1, 0, 0});
    Steps(10);
    const float x = ball->transform().position().x;
    EXPECT_NEAR(x, 0.2f, 0.02f);

    rb->SetEnabled(false);
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform().position().x, x) << "a disabled body stands";
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    rb->SetVelocity({0, 0, 2});  // set while disabled
    rb->SetMass(5);
    rb->SetEnabled(true);
    Steps(10);
    const Vector3 p = ball->transform().position();
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.z, 0.4f, 0.03f);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
}

// Traffic keeps to itself: the map's zones and ground never pair with it, the player's rig
// does, and queries still find it.
TEST_F(ParkingTest, TrafficMeetsTheRigButNotTheMapsZones) {
    GameObject* zone = Box("Zone", {0, 0, 2.5f}, {2, 1, 1});  // over the car's front
    zone->layer = Layers::kIgnoreRaycast;
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* car = Car({0, 0, 0});
    car->layer = Layers::kTraffic;
    car->transform().GetChild(0)->gameObject().layer = Layers::kTraffic;
    auto* carLog = car->AddComponent<ContactLog>();

    GameObject* truck = Box("Truck", {0, 4, 0}, {2, 1, 2});
    truck->layer = Layers::kVehicle;
    truck->AddComponent<Rigidbody>()->SetMass(1000);
    auto* truckLog = truck->AddComponent<ContactLog>();
    Steps(60);
    EXPECT_EQ(zoneLog->entries.size(), 0u) << "no trigger between traffic and the zone";
    EXPECT_GE(truckLog->Count("collision"), 1) << "the truck lands on the car";
    EXPECT_GE(carLog->Count("collision"), 1);
    EXPECT_TRUE(Finds({0, 0, 0}, "Sensor")) << "queries with their own mask still see traffic";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::kTraffic, Layers::kRoad));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::kTraffic, Layers::kVehicle));
    EXPECT_EQ(Layers::NameToLayer("Traffic"), Layers::kTraffic);
}

}  // namespace
}  // namespace lh::test
