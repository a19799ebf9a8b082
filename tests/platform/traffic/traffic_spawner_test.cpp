/*
 * Steps a traffic spawner through simulated frames and checks where cars appear, how many exist,
 * whether they are reused and which player volume they point to. The spawner is a child of the
 * truck, so moving the truck moves the point from which distances are measured. Fixture tests
 * build their world first, then step, and only then read the spawner's car list, which also holds
 * cars that are switched off. The determinism test stands apart: it builds its own scene and loop
 * for each run and compares the car data copied out of them.
 */
#include "platform/traffic/traffic_spawner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "traffic_fixture.hpp"

namespace lh {
namespace {

class TrafficSpawnerTest : public test::TrafficFixture {
  protected:
    // A long road under "Map" and a truck at its start carrying the spawner and its traffic
    // volume, as the driving scene has them.
    void BuildWorld(int maxCars = 12, int seed = 42) {
        GameObject* map = Make("Map");
        road = MakeStraightRoad(6000, 2, 2, map);
        truck = MakeTruck("Daf");
        GameObject* spawnerObj = Make("TrafficSpawner", truck);
        spawner = spawnerObj->AddComponent<TrafficSpawner>();
        spawner->maxCars = maxCars;
        // Cars appear 100 to 250 m away and are taken back beyond 350 m. The 100 m between the two
        // outer limits keeps a new car from being due for recycling as soon as it appears.
        spawner->spawnRadiusMin = 100;
        spawner->spawnRadiusMax = 250;
        spawner->recycleDistance = 350;
        spawner->seed = seed;
    }
    GameObject* MakeTruck(const char* name) {
        GameObject* t = Make(name);
        GameObject* volume = Make("PlayerTraffic", t);
        volume->tag = "PlayerTraffic";
        // Beside the road so that traffic does not queue behind it.
        t->transform().SetPosition(Vector3(30, 0, 0));
        return t;
    }
    // Switched-off cars stay in the spawner's list, so the list's size is the size of the pool,
    // while this gives the cars on the road. The result is a copy, so a caller may switch cars off
    // while walking through it.
    std::vector<TrafficCar*> ActiveCars() const {
        std::vector<TrafficCar*> out;
        for (const auto& ref : spawner->cars())
            if (ref && ref->gameObject().activeSelf()) out.push_back(ref.Get());
        return out;
    }

    // BuildWorld sets these three; they stay null in tests that do without it, such as
    // NoRoadsNoTraffic.
    TrafficRoad* road = nullptr;
    GameObject* truck = nullptr;
    TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficSpawnerTest, SpawnsInTheBandAroundThePlayerUnderTheContainer) {
    BuildWorld();
    Step(kStep);
    GameObject* container = GameObject::Find("TrafficCarsContainer");
    ASSERT_NE(container, nullptr);
    // With no parent, the container stays put when the truck moves; cars under the truck would be
    // dragged along with it.
    EXPECT_EQ(container->transform().parent(), nullptr);
    // Each car is checked on the step it appears, before it has driven anywhere.
    std::vector<const TrafficCar*> seen;
    for (int frame = 0; frame < 150; ++frame) {
        Step(kStep);
        for (TrafficCar* car : ActiveCars()) {
            // Cars are told apart by pointer, so one that is recycled and comes back is not
            // measured a second time.
            if (std::find(seen.begin(), seen.end(), car) != seen.end()) continue;
            seen.push_back(car);
            const float away =
                glm::length(car->transform().position() - spawner->transform().position());
            EXPECT_GE(away, spawner->spawnRadiusMin - 1);
            EXPECT_LE(away, spawner->spawnRadiusMax + 1);
        }
    }
    const auto cars = ActiveCars();
    EXPECT_EQ(static_cast<int>(cars.size()), spawner->maxCars);
    for (TrafficCar* car : cars) {
        EXPECT_EQ(car->transform().parent(), &container->transform());
        // What the game relies on to find and restyle traffic.
        ASSERT_NE(car->gameObject().transform().Find("Player Sensor"), nullptr);
        Transform* chassis = car->gameObject().transform().Find("Chassis");
        ASSERT_NE(chassis, nullptr);
        EXPECT_EQ(car->chassis.Get(), chassis->gameObject().GetComponent<MeshRenderer>());
        if (car->hasTrailer) {
            ASSERT_TRUE(car->trailer);
            EXPECT_TRUE(car->isTruck);
            EXPECT_NE(car->trailer->transform().Find("Chassis"), nullptr);
        }
    }
}

TEST_F(TrafficSpawnerTest, RecyclingKeepsTheCountBoundedAsThePlayerDrives) {
    BuildWorld(12);
    size_t poolPeak = 0;
    // 4000 frames of 1.2 m take the truck about 4.8 km, many times the recycle distance. The 6 km
    // road still has room for the 250 m spawn band ahead of it at the end.
    for (int frame = 0; frame < 4000; ++frame) {
        // 60 m/s up the road.
        truck->transform().SetPosition(Vector3(30, 0, 1.2f * static_cast<float>(frame)));
        Step(kStep);
        ASSERT_LE(spawner->activeCarCount(), spawner->maxCars);
        poolPeak = std::max(poolPeak, spawner->cars().size());
        // Only active cars have to be within range; a car waiting for reuse may lie anywhere.
        for (TrafficCar* car : ActiveCars())
            ASSERT_LE(glm::length(car->transform().position() - spawner->transform().position()),
                      spawner->recycleDistance + 2);
    }
    // The peak counts active and inactive entries alike, so a spawner that made new cars instead
    // of reusing old ones would exceed 12. The container's child count also catches car objects
    // that have dropped out of the list.
    EXPECT_LE(poolPeak, static_cast<size_t>(spawner->maxCars));
    EXPECT_LE(GameObject::Find("TrafficCarsContainer")->transform().childCount(),
              static_cast<size_t>(spawner->maxCars));
    // 4.8 km on, traffic is still around the player: the cars were reused.
    EXPECT_GT(spawner->activeCarCount(), spawner->maxCars / 2);
}

TEST_F(TrafficSpawnerTest, CarsHiddenByTheGameAreReused) {
    BuildWorld(6);
    Step(kStep, 20);
    ASSERT_EQ(spawner->activeCarCount(), 6);
    for (TrafficCar* car : ActiveCars()) car->gameObject().SetActive(false);
    Step(kStep, 20);
    EXPECT_EQ(spawner->activeCarCount(), 6);
    // The active count alone would also be 6 if six new cars had been made; the list would then
    // have grown to 12.
    EXPECT_EQ(spawner->cars().size(), 6u);
}

TEST_F(TrafficSpawnerTest, NoRoadsNoTraffic) {
    GameObject* t = MakeTruck("Daf");
    auto* s = Make("TrafficSpawner", t)->AddComponent<TrafficSpawner>();
    s->roadsRoot = "NoSuchMap";
    Step(kStep, 10);
    EXPECT_EQ(s->activeCarCount(), 0);
}

TEST_F(TrafficSpawnerTest, PlayerReferenceFollowsTheSwappedTruck) {
    BuildWorld(8);
    Step(kStep, 10);
    GameObject* oldVolume = &truck->transform().Find("PlayerTraffic")->gameObject();
    for (TrafficCar* car : ActiveCars()) ASSERT_EQ(car->player.Get(), oldVolume);

    // The game's truck swap: spawner parked under the root, old truck destroyed (it lingers
    // until the end of the frame), new truck made, spawner moved onto it, cars refreshed.
    GameObject* root = Make("Truck");
    // The spawner has to leave the old truck before Destroy, because destroying an object takes
    // its children with it.
    spawner->transform().SetParent(&root->transform());
    Destroy(truck);
    GameObject* newTruck = MakeTruck("Volvo");
    spawner->transform().SetParent(&newTruck->transform());
    GameObject* newVolume = &newTruck->transform().Find("PlayerTraffic")->gameObject();
    for (TrafficCar* car :
         GameObject::Find("TrafficCarsContainer")->GetComponentsInChildren<TrafficCar>(true))
        car->RefreshPlayer();
    // Checked at once, while the old volume still exists, and again after five steps, when it is
    // gone.
    for (TrafficCar* car : ActiveCars()) EXPECT_EQ(car->player.Get(), newVolume);
    Step(kStep, 5);
    for (TrafficCar* car : ActiveCars()) EXPECT_EQ(car->player.Get(), newVolume);
}

TEST_F(TrafficSpawnerTest, CarWithoutSpawnerFindsTheLiveTaggedPlayer) {
    GameObject* dying = MakeTruck("Old");
    GameObject* live = MakeTruck("New");
    // No step follows, so the older volume is still present with the same tag when RefreshPlayer
    // searches. A lookup that took the first match could return it.
    Destroy(dying);
    TrafficRoad* r = MakeStraightRoad(100);
    TrafficCar* car = MakeCar(*r, 0, 10, 0);
    car->RefreshPlayer();
    EXPECT_EQ(car->player.Get(), &live->transform().Find("PlayerTraffic")->gameObject());
}

// The same seed gives the same traffic; another seed another.
std::vector<Vector3> RunTraffic(int seed) {
    // The clock is global, so each run sets it back in order to start from the same time.
    Time::Reset();
    auto scene = std::make_unique<Scene>("Run");
    Scene::SetActive(scene.get());
    MainLoop loop;
    GameObject* map = scene->CreateGameObject("Map");
    GameObject* roadObj = scene->CreateGameObject("Road", &map->transform());
    for (int i = 0; i <= 4; ++i)
        scene->CreateGameObject("P" + std::to_string(i), &roadObj->transform())
            ->transform()
            .SetLocalPosition(Vector3(0, 0, 1000.0f * static_cast<float>(i)));
    roadObj->AddComponent<Spline>();
    roadObj->AddComponent<TrafficRoad>()->forwardLanes = 2;
    GameObject* truck = scene->CreateGameObject("Truck");
    auto* spawner = scene->CreateGameObject("TrafficSpawner", &truck->transform())
                        ->AddComponent<TrafficSpawner>();
    spawner->seed = seed;
    spawner->maxCars = 10;
    for (int frame = 0; frame < 300; ++frame) {
        // One metre per 0.02 s step is 50 m/s; the truck ends at 299 m, well inside the 4 km road.
        truck->transform().SetPosition(Vector3(30, 0, static_cast<float>(frame)));
        loop.Step(0.02f);
    }
    std::vector<Vector3> out;
    for (const auto& car : spawner->cars()) {
        out.push_back(car->transform().position());
        // Each car adds a second vector holding its kind and speed, so a single comparison covers
        // everything. A truck with a trailer at speed 20 gives (1, 1, 20).
        out.emplace_back(car->isTruck ? 1 : 0, car->hasTrailer ? 1 : 0, car->speed());
    }
    // The results are plain values copied out before the scene and its cars go. Clearing the
    // active scene afterwards keeps a pointer to the destroyed one from staying behind.
    scene.reset();
    Scene::SetActive(nullptr);
    return out;
}

TEST(TrafficDeterminism, SameSeedSameTraffic) {
    const auto a = RunTraffic(7);
    const auto b = RunTraffic(7);
    const auto c = RunTraffic(8);
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    // Exact equality, without a tolerance: the runs have to agree to the last bit of rounding.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    Time::Reset();
}

}  // namespace
}  // namespace lh
