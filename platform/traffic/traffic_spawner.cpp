#include "platform/traffic/traffic_spawner.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/procedural_mesh.hpp"
#include "engine/render/shader.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"

namespace lh {

namespace {

constexpr float kKmhToMs = 1.0f / 3.6f;

const Vector3 kCarSize{1.8f, 1.5f, 4.5f};
const Vector3 kTruckSize{2.5f, 3.5f, 6.5f};
const Vector3 kTrailerSize{2.5f, 3.8f, 13.0f};

std::shared_ptr<Material> MakeMaterial(const char* name, const Color& color) {
    auto m = std::make_shared<Material>(Shader::Find("Standard"));
    m->name = name;
    m->SetColor(color);
    return m;
}

GameObject* AddBox(Scene& scene, GameObject& parent, const char* name,
                   const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    GameObject* box = scene.CreateGameObject(name, &parent.transform());
    box->AddComponent<MeshFilter>()->mesh = mesh;
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return box;
}

}  // namespace

void TrafficSpawner::SetRoads(std::vector<Ref<TrafficRoad>> roads) {
    roads_ = std::move(roads);
    roadsGiven_ = true;
}

void TrafficSpawner::FindRoads() {
    roads_.clear();
    GameObject* root = GameObject::Find(roadsRoot);
    if (!root) {
        Log::Info("TrafficSpawner: no road root \"" + roadsRoot + "\", no traffic");
        return;
    }
    // Hidden roads too: map sections are shown and hidden as the truck moves, and a car is
    // placed only on a road that is shown when it spawns.
    for (TrafficRoad* road : root->GetComponentsInChildren<TrafficRoad>(true))
        if (road->spline()) roads_.emplace_back(road);
}

int TrafficSpawner::activeCarCount() const {
    int n = 0;
    for (const auto& c : pool_)
        if (c && c->gameObject().activeSelf()) ++n;
    return n;
}

GameObject* TrafficSpawner::container() {
    if (GameObject* c = container_.Get(); c && !c->destroyRequested()) return c;
    GameObject* found = GameObject::Find(kContainerName);
    if (!found) found = scene().CreateGameObject(kContainerName);
    container_ = found;
    return found;
}

void TrafficSpawner::Start() {
    if (spawnRadiusMin < 0 || spawnRadiusMax <= spawnRadiusMin) {
        Log::Error("TrafficSpawner: spawn band [" + std::to_string(spawnRadiusMin) + ", " +
                   std::to_string(spawnRadiusMax) + "] is empty, using [150, 350]");
        spawnRadiusMin = 150;
        spawnRadiusMax = 350;
    }
    if (recycleDistance <= spawnRadiusMax) {
        // A car must not be taken away where it was just placed.
        Log::Error("TrafficSpawner: recycleDistance within the spawn band, moved beyond it");
        recycleDistance = spawnRadiusMax + std::max(minSpawnSpacing, 1.0f);
    }
    maxCars = std::max(0, maxCars);
    if (!roadsGiven_) FindRoads();
    pool_.reserve(static_cast<size_t>(maxCars));
}

void TrafficSpawner::FixedUpdate() { Tick(); }

void TrafficSpawner::Tick() {
    if (!seeded_) {
        rng_.seed(static_cast<uint32_t>(seed != 0 ? seed : Random::Range(1, 0x7FFFFFFF)));
        seeded_ = true;
    }
    Recycle();
    for (int i = 0; i < spawnAttemptsPerStep && activeCarCount() < maxCars; ++i) TrySpawn();
}

void TrafficSpawner::Recycle() {
    const Vector3 here = transform().position();
    const float limit = recycleDistance * recycleDistance;
    for (const auto& ref : pool_) {
        TrafficCar* car = ref.Get();
        if (!car || !car->gameObject().activeSelf()) continue;
        const Vector3 d = car->transform().position() - here;
        const TrafficRoad* road = car->road();
        if (glm::dot(d, d) > limit || !road || !road->isActiveAndEnabled()) {
            car->gameObject().SetActive(false);  // its section was hidden under it
        }
    }
}

float TrafficSpawner::Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(rng_);
}

bool TrafficSpawner::TrySpawn() {
    if (roads_.empty()) return false;
    TrafficRoad* road =
        roads_[std::uniform_int_distribution<size_t>(0, roads_.size() - 1)(rng_)].Get();
    if (!road || !road->isActiveAndEnabled() || road->laneCount() == 0) return false;
    const Spline* s = road->spline();
    if (!s || s->length() <= 0) return false;

    // Sample along the road from the point nearest to us, then check the real distance:
    // a winding road can bring a far stretch close.
    const Vector3 here = transform().position();
    const int lane = std::uniform_int_distribution<int>(0, road->laneCount() - 1)(rng_);
    const float nearest = s->NearestParameterWorld(here) * s->length();
    const float side = Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
    const float distance = nearest + side * Uniform(spawnRadiusMin, spawnRadiusMax);
    if (distance < 0 || distance > s->length()) return false;
    Vector3 position;
    Quaternion rotation;
    road->LanePose(lane, distance, position, rotation);
    const float away = glm::length(position - here);
    if (away < spawnRadiusMin || away > spawnRadiusMax) return false;
    for (const auto& ref : road->cars()) {
        const TrafficCar* other = ref.Get();
        if (other && other->lane() == lane &&
            std::fabs(other->distance() - distance) <
                minSpawnSpacing + other->rearExtent() + other->frontExtent())
            return false;
    }

    TrafficCar* car = FreeCar();
    if (!car) return false;
    car->gameObject().SetActive(true);
    const float cruise = std::min(car->maxSpeed, road->speedLimit) * kKmhToMs;
    if (!car->PlaceOnLane(*road, lane, distance, cruise * Uniform(0.6f, 1.0f))) {
        car->gameObject().SetActive(false);
        return false;
    }
    car->spawner = this;
    car->RefreshPlayer();
    return true;
}

TrafficCar* TrafficSpawner::FreeCar() {
    for (const auto& ref : pool_)
        if (TrafficCar* car = ref.Get(); car && !car->gameObject().activeSelf()) return car;
    // Drop cars destroyed by someone else before growing.
    std::erase_if(pool_, [](const Ref<TrafficCar>& r) { return !r; });
    if (static_cast<int>(pool_.size()) >= maxCars) return nullptr;
    TrafficCar* car = BuildCar();
    pool_.emplace_back(car);
    return car;
}

TrafficCar* TrafficSpawner::BuildCar() {
    if (!carMesh_) {
        carMesh_ = MakeBox(kCarSize);
        truckMesh_ = MakeBox(kTruckSize);
        trailerMesh_ = MakeBox(kTrailerSize);
        carMaterials_ = {MakeMaterial("TrafficCarRed", Color{0.7f, 0.1f, 0.1f, 1}),
                         MakeMaterial("TrafficCarBlue", Color{0.1f, 0.2f, 0.6f, 1}),
                         MakeMaterial("TrafficCarSilver", Color{0.75f, 0.75f, 0.78f, 1}),
                         MakeMaterial("TrafficCarBlack", Color{0.08f, 0.08f, 0.08f, 1})};
        truckMaterial_ = MakeMaterial("TrafficTruck", Color{0.9f, 0.9f, 0.9f, 1});
        trailerMaterial_ = MakeMaterial("TrafficTrailer", Color{0.3f, 0.35f, 0.4f, 1});
    }
    const bool truck = Uniform(0, 1) < truckChance;
    const bool withTrailer = truck && Uniform(0, 1) < trailerChance;
    const Vector3 size = truck ? kTruckSize : kCarSize;

    Scene& sc = scene();
    GameObject* root =
        sc.CreateGameObject(truck ? "TrafficTruck" : "TrafficCar", &container()->transform());
    root->layer = Layers::kTraffic;
    root->SetActive(false);
    auto* car = root->AddComponent<TrafficCar>();
    car->isTruck = truck;
    car->hasTrailer = withTrailer;
    car->length = size.z;
    if (truck) {
        car->maxSpeed = 80;
        car->acceleration = 1.0f;
        car->comfortBraking = 2.0f;
    } else {
        car->maxSpeed = Uniform(80, 110);
    }
    auto* body = root->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* hull = root->AddComponent<BoxCollider>();
    hull->SetSize(size);
    hull->SetCenter(Vector3(0, 0.5f * size.y, 0));

    const auto& material = truck ? truckMaterial_
                                 : carMaterials_[std::uniform_int_distribution<size_t>(
                                       0, carMaterials_.size() - 1)(rng_)];
    GameObject* chassis = AddBox(sc, *root, "Chassis", truck ? truckMesh_ : carMesh_, material);
    chassis->transform().SetLocalPosition(Vector3(0, 0.5f * size.y, 0));
    car->chassis = chassis->GetComponent<MeshRenderer>();

    // The game finds traffic standing on a spot by this trigger's name.
    GameObject* sensor = sc.CreateGameObject("Player Sensor", &root->transform());
    sensor->layer = Layers::kTraffic;
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetTrigger(true);
    sensorBox->SetSize(size + Vector3(0.5f, 0.5f, 0.5f));
    sensorBox->SetCenter(Vector3(0, 0.5f * size.y, 0));

    if (withTrailer) {
        GameObject* trailer = sc.CreateGameObject("Trailer", &root->transform());
        GameObject* body2 = AddBox(sc, *trailer, "Chassis", trailerMesh_, trailerMaterial_);
        body2->transform().SetLocalPosition(Vector3(0, 0.5f * kTrailerSize.y + 0.3f, 0));
        car->trailer = trailer;
        car->trailerLength = kTrailerSize.z;
        car->trailerOffset = 0.5f * kTruckSize.z + 0.5f * kTrailerSize.z - 1.5f;
    }
    return car;
}

}  // namespace lh
