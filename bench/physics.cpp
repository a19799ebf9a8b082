// One physics step of a scene shaped like the driving scene: a truck on six wheels, a trailer
// on four behind it on a joint, 40 kinematic traffic cars, 300 static trigger boxes and a road
// mesh. The same bodies also run in a bare Bullet world, stepped in turn with ours, so the
// ratio of the medians is what our layer costs on top of Bullet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/bare_bullet_scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace {

using namespace lh;

// Builds the same layout twice, once from engine components and once in BareBulletScene, and steps
// both by kDt within each iteration so that changes in machine load fall on both alike. OurScene
// owns the objects and keeps pointers to the truck, its wheels and the cars; Drive uses these to
// set up a step, and PhysicsWorld then carries it out. Step times are collected by hand into two
// lists, from which the medians, the 99th percentiles and the ratio are worked out at the end.
constexpr float kDt = 0.02f;

// The position is local to the parent; a null parent makes a root object. The object is returned
// so that the caller can turn its box into a trigger or add a body.
GameObject* BoxObject(Scene& s, const char* name, Vector3 at, Vector3 size, Transform* parent) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->transform().SetLocalPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// Adds two wheels for each axle position, in the order given, so entries 0 and 1 belong to the
// first axle. Drive relies on this order to pick the driven wheels.
std::vector<WheelCollider*> Wheels(Scene& s, GameObject* root, const std::vector<float>& axles,
                                   float mountY) {
    std::vector<WheelCollider*> out;
    GameObject* holder = s.CreateGameObject("Wheel Colliders", &root->transform());
    for (float z : axles) {
        for (float x : {-1.25f, 1.25f}) {
            GameObject* w = s.CreateGameObject("Wheel", &holder->transform());
            w->transform().SetLocalPosition({x, mountY, z});
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.5f;
            wc->suspensionDistance = 0.4f;
            wc->suspensionSpring = {300000, 30000, 0.5f};
            out.push_back(wc);
        }
    }
    return out;
}

// Our components, laid out like the bare scene.
struct OurScene {
    explicit OurScene(const BareBulletScene::Layout& layout) : scene("Bench") {
        Scene::SetActive(&scene);
        std::vector<Vector3> vertices;
        std::vector<uint32_t> indices;
        const uint32_t lanes = 4;
        // One more row of vertices than segments, five to a row, spans x from -8 to 8.
        for (int seg = 0; seg <= layout.roadSegments; ++seg) {
            for (uint32_t l = 0; l <= lanes; ++l) {
                vertices.emplace_back(-8.0f + 4.0f * l, 0.0f, -20.0f + 4.0f * seg);
            }
        }
        for (uint32_t seg = 0; seg < static_cast<uint32_t>(layout.roadSegments); ++seg) {
            for (uint32_t l = 0; l < lanes; ++l) {
                // Corners of one quad: with five vertices to a row, seg 1 and l 2 give a = 7, b =
                // 8, c = 12 and d = 13. Both triangles are wound the same way, with (c - a) x (b -
                // a) pointing up; swapping two indices would turn a face over.
                const uint32_t a = seg * (lanes + 1) + l, b = a + 1, c = a + lanes + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        GameObject* road = scene.CreateGameObject("Road");
        road->layer = Layers::kRoad;
        road->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
        GameObject* zones = scene.CreateGameObject("Zones");
        // Zones alternate sides: the first is at x = -6, z = -10, the next at x = 6, z = -5.
        for (int i = 0; i < layout.triggerBoxes; ++i) {
            GameObject* z = BoxObject(scene, "Zone", {i % 2 ? 6.0f : -6.0f, 1, -10.0f + 5.0f * i},
                                      {4, 4, 4}, &zones->transform());
            z->GetComponent<BoxCollider>()->SetTrigger(true);
        }
        truck = scene.CreateGameObject("Truck");
        truck->transform().SetPosition({0, 1.4f, 0});
        BoxObject(scene, "Chassis", {0, 0, -0.5f}, {2.5f, 1, 6}, &truck->transform());
        BoxObject(scene, "Head", {0, 1.5f, 2}, {2.5f, 2, 2}, &truck->transform());
        // Spans z from 3 to 7 in the truck's space, starting at the front face of the head.
        GameObject* sensor =
            BoxObject(scene, "PlayerTraffic", {0, 0, 5}, {3, 2, 4}, &truck->transform());
        sensor->GetComponent<BoxCollider>()->SetTrigger(true);
        // The boxes above have no Rigidbody of their own; the truck's single body sits on their
        // parent.
        auto* truckBody = truck->AddComponent<Rigidbody>();
        truckBody->SetMass(8000);
        truckWheels = Wheels(scene, truck, {2.5f, -1.5f, -3}, -0.5f);
        GameObject* trailer = scene.CreateGameObject("Trailer");
        trailer->transform().SetPosition({0, 2.4f, -9});
        trailer->AddComponent<BoxCollider>()->SetSize({2.5f, 3, 12});
        trailer->AddComponent<Rigidbody>()->SetMass(12000);
        Wheels(scene, trailer, {-3, -4.5f}, -1.5f);
        auto* joint = trailer->AddComponent<ConfigurableJoint>();
        // Both anchors meet at (0, 1.9, -3.2) in the world: 2.4 - 0.5 and -9 + 5.8 from the
        // trailer, 1.4 + 0.5 and 0 - 3.2 from the truck. Moving either object without its anchor
        // would start the joint stretched.
        joint->SetAnchor({0, -0.5f, 5.8f});
        joint->SetConnectedAnchor({0, 0.5f, -3.2f});
        // All three linear axes are locked, so the trailer can tilt at the coupling but not slide
        // away from it.
        for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion,
                         &ConfigurableJoint::SetZMotion}) {
            (joint->*set)(ConfigurableJointMotion::Locked);
        }
        joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
        joint->SetLowAngularXLimit({-12});
        joint->SetHighAngularXLimit({12});
        joint->SetAngularZMotion(ConfigurableJointMotion::Limited);
        joint->SetAngularZLimit({6});
        joint->SetConnectedBody(truckBody);
        for (int i = 0; i < layout.trafficCars; ++i) {
            GameObject* car = BoxObject(scene, "Car", {i % 2 ? 4.0f : -4.0f, 0.75f, 12.0f * i},
                                        {1.8f, 1.4f, 4.4f}, nullptr);
            car->AddComponent<Rigidbody>()->SetKinematic(true);
            cars.push_back(car);
        }
    }
    // The scene is a member, so the active pointer is cleared before it is destroyed.
    ~OurScene() { Scene::SetActive(nullptr); }

    // The game's part of a step (untimed): traffic moves by its transforms, the throttle.
    void Drive(float throttle) {
        for (size_t i = 0; i < cars.size(); ++i) {
            // Odd cars, on the x = 4 side, advance 0.3 a step and even ones go back 0.3, which is
            // 15 units a second at this kDt.
            cars[i]->transform().Translate({0, 0, (i % 2 ? 15.0f : -15.0f) * kDt}, true);
        }
        // Skips the first axle, leaving four driven wheels with a torque of 6000 each at full
        // throttle.
        for (size_t w = 2; w < truckWheels.size(); ++w)
            truckWheels[w]->motorTorque = throttle * 6000;
    }
    // The factor 3.6 turns metres per second into km/h: 10 becomes 36.
    float Speed() const { return glm::length(truck->GetComponent<Rigidbody>()->velocity()) * 3.6f; }

    Scene scene;
    GameObject* truck = nullptr;
    std::vector<WheelCollider*> truckWheels;
    std::vector<GameObject*> cars;
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_PhysicsStep(benchmark::State& state) {
    Log::SetQuiet(true);
    const BareBulletScene::Layout layout;
    // Declared before the scene, so the world outlives the components in it.
    PhysicsWorld world;
    OurScene ours(layout);
    BareBulletScene bare(layout);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ourTimes, bareTimes;
    // Full throttle below 60 km/h and none from there on, applied to each truck by its own speed.
    auto throttle = [](float kmh) { return kmh < 60 ? 1.0f : 0.0f; };
    for (int i = 0; i < 50; ++i) {  // settle on the suspension
        ours.Drive(0);
        world.FixedStep(kDt);
        bare.Step(kDt, 0);
    }
    for (auto _ : state) {
        // Done before the clock is read, so our figure covers FixedStep alone. The benchmark's own
        // time spans both worlds and this call; the counters hold the separate costs.
        ours.Drive(throttle(ours.Speed()));
        const auto t0 = Clock::now();
        world.FixedStep(kDt);
        const auto t1 = Clock::now();
        bare.Step(kDt, throttle(bare.truckSpeed()));
        const auto t2 = Clock::now();
        ourTimes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bareTimes.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double ourMedian = Percentile(ourTimes, 0.5), bareMedian = Percentile(bareTimes, 0.5);
    state.counters["ours_median_us"] = ourMedian;
    state.counters["ours_p99_us"] = Percentile(ourTimes, 0.99);
    state.counters["bare_median_us"] = bareMedian;
    state.counters["bare_p99_us"] = Percentile(bareTimes, 0.99);
    // Medians of 120 and 100 microseconds give 1.2, a layer cost of a fifth.
    state.counters["overhead_ratio"] = ourMedian / bareMedian;
    // The two speeds show whether both trucks really drove alike, without which the ratio means
    // little.
    state.counters["truck_kmh"] = ours.Speed();
    state.counters["bare_truck_kmh"] = bare.truckSpeed();
    state.counters["bodies"] = world.bodyCount();
    state.counters["colliders"] = world.colliderCount();
}
// A fixed 3,000 steps is 60 simulated seconds and leaves 29 samples above the 99th percentile.
BENCHMARK(BM_PhysicsStep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
