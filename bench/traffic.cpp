// One physics step of the traffic around the player's truck: the spawner recycling and
// refilling, and every car finding its leader and checking for the player, on a winding
// two-by-two-lane road while the truck drives along it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "platform/traffic/traffic_spawner.hpp"

namespace {

using namespace lh;

void BM_TrafficStep(benchmark::State& state) {
    Log::SetQuiet(true);
    Time::Reset();
    Scene scene("Bench");
    Scene::SetActive(&scene);
    MainLoop loop;

    GameObject* map = scene.CreateGameObject("Map");
    GameObject* roadObj = scene.CreateGameObject("Road", &map->transform());
    constexpr int kPoints = 81;  // every 100 m, swinging 60 m to the sides
    for (int i = 0; i < kPoints; ++i) {
        const float z = 100.0f * static_cast<float>(i);
        scene.CreateGameObject("P" + std::to_string(i), &roadObj->transform())
            ->transform()
            .SetLocalPosition(Vector3(60 * std::sin(z / 400), 0, z));
    }
    auto* spline = roadObj->AddComponent<Spline>();
    auto* road = roadObj->AddComponent<TrafficRoad>();
    road->forwardLanes = 2;
    road->backwardLanes = 2;

    GameObject* truck = scene.CreateGameObject("Truck");
    GameObject* volume = scene.CreateGameObject("PlayerTraffic", &truck->transform());
    volume->tag = "PlayerTraffic";
    auto* spawner = scene.CreateGameObject("TrafficSpawner", &truck->transform())
                        ->AddComponent<TrafficSpawner>();
    spawner->maxCars = static_cast<int>(state.range(0));
    spawner->seed = 1;
    spawner->spawnAttemptsPerStep = 8;  // fill up quickly in the warm-up

    float along = 500;
    auto drive = [&] {
        along += 0.5f;  // 25 m/s at 50 steps a second
        if (along > spline->length() - 500) along = 500;
        truck->transform().SetPosition(spline->GetWorldPosition(along / spline->length()) +
                                       Vector3(1.75f, 0, 0));
        loop.Step(0.02f);
    };
    for (int i = 0; i < 500; ++i) drive();
    spawner->spawnAttemptsPerStep = 2;
    for (auto _ : state) drive();
    state.counters["cars"] = spawner->activeCarCount();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_TrafficStep)->Arg(10)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
