/*
 * Builds objects from JSON text and checks that the traffic components receive the fields written
 * there. The fixture fills a registry of its own; each test parses a document, passes it with that
 * registry to SceneBuilder and inspects the roots that Finish returns. Each stage is asserted
 * before its result is dereferenced, so a bad document ends the test instead of crashing it.
 */
#include "platform/traffic/traffic_types.hpp"

#include <gtest/gtest.h>

#include "engine/assets/registry.hpp"
#include "engine/assets/scene_builder.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "support/scene_fixture.hpp"

namespace lh {
namespace {

class TrafficTypesTest : public test::SceneFixture {
  protected:
    // The documents mix MeshRenderer with traffic components, so both sets of types are registered
    // before a test body builds anything.
    TrafficTypesTest() {
        RegisterEngineTypes(registry);
        RegisterTrafficTypes(registry);
    }
    ComponentRegistry registry;
};

// A traffic truck authored as a prefab: the quality presets reach its chassis renderer and
// its trailer through these fields.
TEST_F(TrafficTypesTest, TruckPrefabWiresChassisAndTrailer) {
    auto doc = ParseSceneText(R"({"name": "Lorry",
      "components": [{"type": "TrafficCar", "isTruck": true, "hasTrailer": true,
                      "chassis": "Lorry/Chassis", "trailer": "Lorry/Trailer", "maxSpeed": 70}],
      "children": [
        {"name": "Chassis", "components": [{"type": "MeshRenderer"}]},
        {"name": "Trailer", "children": [{"name": "Chassis", "components": [{"type": "MeshRenderer"}]}]}
      ]})",
                              "resources/Traffic/Lorry.json");
    ASSERT_TRUE(doc);
    const auto roots = SceneBuilder(*doc, *scene, nullptr, registry, "Lorry.json").Finish();
    ASSERT_EQ(roots.size(), 1u);
    auto* car = roots[0]->GetComponent<TrafficCar>();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->isTruck);
    EXPECT_TRUE(car->hasTrailer);
    EXPECT_FLOAT_EQ(car->maxSpeed, 70);
    // Two objects are called Chassis, one of them below the trailer. The path "Lorry/Chassis"
    // starts at the root's own name and must lead to the root's direct child.
    EXPECT_EQ(car->chassis.Get(),
              roots[0]->transform().Find("Chassis")->gameObject().GetComponent<MeshRenderer>());
    ASSERT_TRUE(car->trailer);
    EXPECT_EQ(car->trailer->name, "Trailer");
}

TEST_F(TrafficTypesTest, RoadAndSpawnerFields) {
    auto doc = ParseSceneText(R"({"name": "Truck", "children": [
        {"name": "TrafficSpawner", "components": [{"type": "TrafficSpawner", "roadsRoot": "World/Roads",
                                                   "maxCars": 25, "seed": 9}]},
        {"name": "Road", "components": [{"type": "TrafficRoad", "forwardLanes": 2,
                                         "backwardLanes": 0, "laneWidth": 3.75, "speedLimit": 100}]}
      ]})",
                              "scenes/Main.json");
    ASSERT_TRUE(doc);
    const auto roots = SceneBuilder(*doc, *scene, nullptr, registry, "Main.json").Finish();
    ASSERT_EQ(roots.size(), 1u);
    // The components sit on children of the root, so the search has to go down the tree.
    auto* spawner = roots[0]->GetComponentInChildren<TrafficSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->roadsRoot, "World/Roads");
    EXPECT_EQ(spawner->maxCars, 25);
    EXPECT_EQ(spawner->seed, 9);
    auto* road = roots[0]->GetComponentInChildren<TrafficRoad>();
    ASSERT_NE(road, nullptr);
    // The lane count adds both directions, here 2 + 0, so it also shows that the written zero for
    // backwardLanes arrived: any other value would change the sum.
    EXPECT_EQ(road->laneCount(), 2);
    EXPECT_FLOAT_EQ(road->laneWidth, 3.75f);
    EXPECT_FLOAT_EQ(road->speedLimit, 100);
}

}  // namespace
}  // namespace lh
