/*
 * Asks the physics world questions directly, by ray and by sphere, and checks the answers against
 * distances worked out from the shapes. Nearly all queries run right after the objects are made,
 * with no step in between, so new colliders must be visible to them at once. Layer masks and the
 * trigger choice decide what a query may find, and triggers count unless told otherwise. The last
 * test covers the layer name table that the masks are built from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/layers.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "physics_fixture.hpp"

namespace lh::test {
namespace {

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, RaycastFindsTheNearestColliderByLayerAndTriggerChoice) {
    GameObject* ground = Ground();
    GameObject* zone = Box("Zone", {0, 2, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
    crate->layer = Layers::kProps;
    crate->AddComponent<Rigidbody>()->SetKinematic(true);

    RaycastHit hit;
    // The direction has length 2, yet the distance is in metres: from y = 10 to the crate's top at
    // 5.5 is 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -2, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Crate");
    EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    // Every layer bit but the crate's, so the ray passes through the crate to the trigger zone
    // below it.
    const uint32_t notProps = kAllLayers & ~(1u << Layers::kProps);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::kInfinity, notProps));
    EXPECT_EQ(hit.transform(), &zone->transform());
    // With triggers ignored as well, the zone drops out and the ground is next in line.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::kInfinity, notProps,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_EQ(&hit.collider->gameObject(), ground);
    // Three metres reach down to y = 7, still above the crate's top at 5.5.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 3.0f));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, hit));  // no direction
}

TEST_F(QueryTest, RaycastMeetsTheTopOfAHugeBoxExactly) {
    // Ground tiles are kilometres wide; a wheel ray must land on the face, not above it.
    Box("Tile", {0, -0.5f, 0}, {4000, 1, 4000});
    RaycastHit hit;
    // Includes points far from the box's centre, where rounding errors on a shape this size would
    // show.
    for (const float x : {0.0f, 123.4f, -1500.0f}) {
        ASSERT_TRUE(Physics::Raycast({x, 2, 7}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "at x " << x;
        EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastMeetsAHillsGreatSphereExactly) {
    // The hills are spheres hundreds of metres across, mostly under the ground.
    GameObject* hill = Make("Hill");
    hill->transform().SetPosition({0, -380, 0});
    hill->AddComponent<SphereCollider>()->SetRadius(400);
    RaycastHit hit;
    struct Case {
        float x, z;
    };
    for (const Case c : {Case{0, 0}, Case{50, -20}, Case{-120, 90}}) {
        ASSERT_TRUE(Physics::Raycast({c.x, 30, c.z}, {0, -1, 0}, hit)) << c.x;
        // Height of the sphere's surface over (x, z). At (50, -20) it is -380 + sqrt(157100),
        // about 16.4; at (-120, 90) about -9.2, so the ray must travel some 39.2 m.
        const float top = -380 + std::sqrt(400.0f * 400.0f - c.x * c.x - c.z * c.z);
        EXPECT_NEAR(hit.point.y, top, 1e-2f) << "at x " << c.x;
        EXPECT_NEAR(hit.distance, 30 - top, 1e-2f);
        // A sphere's normal points straight out from its centre, so the dot product of the two
        // unit vectors must be 1.
        const Vector3 outward = glm::normalize(hit.point - Vector3(0, -380, 0));
        EXPECT_NEAR(glm::dot(hit.normal, outward), 1, 1e-4f);
    }
    // The hilltop is at y = 20, ten metres below the start, and the ray may go five.
    EXPECT_FALSE(Physics::Raycast({0, 30, 0}, {0, -1, 0}, hit, 5));  // falls short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit));      // starts inside
}

TEST_F(QueryTest, RaycastHitsAStaticRoadMesh) {
    GameObject* road = Make("Road");
    road->layer = Layers::kRoad;
    road->transform().SetPosition({0, 1, 0});
    // Two triangles make a flat square of 10 by 10 m. Their corners are ordered so that, by the
    // right-hand rule, both normals point up towards the ray.
    road->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 10, 1u << Layers::kRoad));
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // A bad index drops the mesh with an error line instead of crashing.
    GameObject* bad = Make("Bad");
    bad->transform().SetPosition({20, 1, 0});
    // Index 7 lies beyond the three vertices given.
    bad->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    // Aimed inside the triangle that the first two indices and vertex 2 would have made, so a miss
    // means that no mesh was built.
    EXPECT_FALSE(Physics::Raycast({20.2f, 5, 0.2f}, {0, -1, 0}, hit));
}

TEST_F(QueryTest, OverlapSphereReturnsEachTouchingColliderOnce) {
    Box("Near", {2, 0, 0}, {1, 1, 1});
    Box("Far", {10, 0, 0}, {1, 1, 1});
    GameObject* zone = Box("Sensor", {0, 0, 2}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* car = Make("Car");
    car->AddComponent<Rigidbody>()->SetKinematic(true);
    // Both boxes hang on the car's one body, but the query reports colliders, so each is listed by
    // itself.
    Box("Body", {0, 0, -2}, {1, 1, 1}, car);
    Box("Cab", {0, 0, -3}, {1, 1, 1}, car);
    GameObject* inside = Box("Inside", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    inside->layer = Layers::kProps;

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name);
        // Sorted so that the checks don't depend on the order in which the query finds things.
        std::sort(n.begin(), n.end());
        return n;
    };
    // The nearest faces of Near, Sensor and Body are 1.5 from the centre and Cab's is 2.5, all
    // within 2.6; Far begins at 9.5.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.6f)),
              (std::vector<std::string>{"Body", "Cab", "Inside", "Near", "Sensor"}));
    EXPECT_EQ(
        names(Physics::OverlapSphere({0, 0, 0}, 2.6f, kAllLayers, QueryTriggerInteraction::Ignore)),
        (std::vector<std::string>{"Body", "Cab", "Inside", "Near"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1, 1u << Layers::kProps)),
              (std::vector<std::string>{"Inside"}));
    EXPECT_TRUE(Physics::OverlapSphere({50, 0, 0}, 1).empty());
}

TEST_F(QueryTest, OverlapSphereSeesTheTriggerOfABodyThatJustArrived) {
    // A truck spawned this frame, its "PlayerTraffic" zone on a child, queried before any step.
    Step(0.02f);
    // Made after the step above, and no other step runs before the query, so the query itself has
    // to take in the new body and its child.
    GameObject* truck = Make("Truck");
    truck->transform().SetPosition({40, 0, 0});
    truck->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* zone = Box("PlayerTraffic", {40, 0, 0}, {4, 2, 8}, truck);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    // The zone reaches 4 m along z from x = 40, so a sphere at z = 3 touches it. The truck has no
    // collider of its own, which leaves one result.
    const auto found = Physics::OverlapSphere({40, 0, 3}, 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), zone);
}

TEST(LayersTest, NamesAndNumbers) {
    struct Case {
        const char* name;
        int layer;
    };
    for (Case c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2},
                   Case{"Water", 4}, Case{"UI", 5}, Case{"Road", 8}, Case{"Terrain", 10},
                   Case{"FarPlane", 15}, Case{"Upgrade", 16}}) {
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
    }
    // Names are matched by case, and an unknown one gives -1.
    EXPECT_EQ(Layers::NameToLayer("road"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(40), "");
    // The unknown name adds nothing: bits 0 and 8 make 257. Its -1 must not be used as a shift
    // count.
    EXPECT_EQ(Layers::GetMask({"Default", "Road", "Nope"}), 1u | (1u << 8));
}

}  // namespace
}  // namespace lh::test
