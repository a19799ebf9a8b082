/*
 * Keeps a pool of cars and moves them onto roads around this object. Start repairs the distances
 * and gathers the roads; each fixed step then runs Tick, which hides cars that are too far off or
 * have lost their road, and afterwards tries a few random places for new ones. A try takes a
 * hidden car from the pool, or builds one while the pool is below maxCars. Being inactive is the
 * only mark of a free car, so hiding one is all it takes to hand it back. Looks and materials are
 * made once and shared by the cars.
 */
#include "platform/traffic/traffic_spawner.hpp"

#include <algorithm>
#include <cmath>
#include <string>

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

// Road and car speeds are in km/h, while PlaceOnLane is given m/s: 80 km/h becomes about 22.2.
constexpr float kKmhToMs = 1.0f / 3.6f;

// Width, height and length in metres. A tractor uses the truck's box too, and the trailer coupling
// in BuildCar is worked out from both lengths.
const Vector3 kTruckSize{2.5f, 3.5f, 6.5f};
const Vector3 kTrailerSize{2.5f, 3.8f, 13.0f};

// The traffic's models (tools/models/traffic.py draws them inside these boxes).
constexpr const char* kModelFile = "models/Traffic/Vehicles.glb#";
// The size serves as collider, driving length and fallback mesh alike; a car's top speed is drawn
// between the two limits when it is built.
struct CarKind {
    const char* name;
    Vector3 size;
    float minKmh, maxKmh;
};
// The name is the prefix of the model's parts: "Sedan" leads to "SedanBody" and "SedanDetail".
const CarKind kCarKinds[] = {{"Sedan", {1.8f, 1.45f, 4.5f}, 80, 120},
                             {"Hatch", {1.75f, 1.5f, 3.9f}, 80, 110},
                             {"Van", {2.0f, 2.3f, 5.2f}, 80, 100},
                             {"Bus", {2.5f, 3.1f, 12.0f}, 70, 90}};

// A part of the traffic model, or null where the model is not to be had.
std::shared_ptr<Mesh> ModelPart(const std::string& name) {
    const std::string full = kModelFile + name;
    // A box has 12 triangles, so a mesh with no more than that counts as missing.
    auto mesh = Meshes().Find(full);
    // The model loader stands in a unit box for a missing file: the traffic's own box fits.
    return mesh && mesh->triangleCount() > 12 ? mesh : nullptr;
}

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

// An empty list counts as given too, and keeps Start from searching. Start also reserves the
// roads' car lists, so roads set later miss that preparation.
void TrafficSpawner::SetRoads(std::vector<Ref<TrafficRoad>> roads) {
    roads_ = std::move(roads);
    roadsGiven_ = true;
}

// The old list goes first, so a missing root leaves no roads and TrySpawn gives up at once. Roads
// without a spline are left out.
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

// The container is looked up by name before one is made, so an existing one is shared. One already
// marked for destruction is not reused, since new cars would vanish with it.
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
    // With a band up to 350, a spacing of 30 and a recycle distance of 300, the distance becomes
    // 380. The spacing counts as at least 1 m, so the result stays beyond the band even when it is
    // 0.
    if (recycleDistance <= spawnRadiusMax) {
        // A car must not be taken away where it was just placed.
        Log::Error("TrafficSpawner: recycleDistance within the spawn band, moved beyond it");
        recycleDistance = spawnRadiusMax + std::max(minSpawnSpacing, 1.0f);
    }
    // A negative count would turn into a huge size in the casts below.
    maxCars = std::max(0, maxCars);
    if (!roadsGiven_) FindRoads();
    pool_.reserve(static_cast<size_t>(maxCars));
    // Sample tables and car lists made now rather than in the frame of a road's first car.
    for (const auto& ref : roads_) {
        if (TrafficRoad* road = ref.Get()) {
            if (const Spline* s = road->spline()) s->length();
            // Any one road may end up carrying the whole pool, so each gets room for maxCars.
            road->ReserveCars(static_cast<size_t>(maxCars));
        }
    }
}

void TrafficSpawner::FixedUpdate() { Tick(); }

void TrafficSpawner::Tick() {
    // Seeding waits for the first round, so a seed set before then still counts; later changes do
    // nothing.
    if (!seeded_) {
        rng_.seed(static_cast<uint32_t>(seed != 0 ? seed : Random::Range(1, 0x7FFFFFFF)));
        seeded_ = true;
    }
    // Recycling comes first so that cars hidden now can be placed again in the same step. A failed
    // try uses up an attempt as well, which bounds the work per step.
    Recycle();
    for (int i = 0; i < spawnAttemptsPerStep && activeCarCount() < maxCars; ++i) TrySpawn();
}

void TrafficSpawner::Recycle() {
    const Vector3 here = transform().position();
    // Compared squared to spare a root per car: 450 m gives 202500.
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

// Expects min to be no greater than max; Start makes sure of that for the spawn band. A chance of
// 0 never passes a "less than" test against a draw from 0 to 1.
float TrafficSpawner::Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(rng_);
}

// Makes one random try and returns false at the first obstacle; the next attempt draws a new road,
// lane and distance. The car is fetched only after the place has passed, so a bad place builds
// nothing.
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
    // The nearest parameter times the length serves as arc distance. From 1000 m, side -1 and a
    // draw of 200 give 800 m; a result off either end of the road is dropped, not clamped.
    const float nearest = s->NearestParameterWorld(here) * s->length();
    const float side = Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
    const float distance = nearest + side * Uniform(spawnRadiusMin, spawnRadiusMax);
    if (distance < 0 || distance > s->length()) return false;
    Vector3 position;
    Quaternion rotation;
    road->LanePose(lane, distance, position, rotation);
    const float away = glm::length(position - here);
    if (away < spawnRadiusMin || away > spawnRadiusMax) return false;
    // The other car may be ahead or behind, so both its extents are added to the spacing: with 2 m
    // each way and a spacing of 30, anything nearer than 34 m along the lane is refused.
    for (const auto& ref : road->carsOn(lane)) {
        const TrafficCar* other = ref.Get();
        if (other && other->lane() == lane &&
            std::fabs(other->distance() - distance) <
                minSpawnSpacing + other->rearExtent() + other->frontExtent())
            return false;
    }

    TrafficCar* car = FreeCar();
    if (!car) return false;
    car->gameObject().SetActive(true);
    // The slower of car and road sets the pace: a 100 km/h car on an 80 km/h road starts at 60 to
    // 100 percent of 22.2 m/s, so between about 13.3 and 22.2.
    const float cruise = std::min(car->maxSpeed, road->speedLimit) * kKmhToMs;
    // A car that cannot be placed is hidden again, which leaves it in the pool for the next try.
    if (!car->PlaceOnLane(*road, lane, distance, cruise * Uniform(0.6f, 1.0f))) {
        car->gameObject().SetActive(false);
        return false;
    }
    car->spawner = this;
    car->RefreshPlayer();
    return true;
}

// Returns a car that is still hidden; the caller has to show it. Growth is reached only when no
// living car is hidden, and null means the pool is full.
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

// Runs once, before the first car is built; BuildCar tells by carLooks_ being empty.
void TrafficSpawner::MakeLooks() {
    const auto look = [](const char* name, const Vector3& size, float minKmh, float maxKmh) {
        Look l;
        l.size = size;
        l.minKmh = minKmh;
        l.maxKmh = maxKmh;
        l.body = ModelPart(std::string(name) + "Body");
        l.detail = l.body ? ModelPart(std::string(name) + "Detail") : nullptr;
        // Body and detail are used together or not at all, and AddBody tells a model from a plain
        // box by the detail alone.
        if (!l.body || !l.detail) {
            l.body = MakeBox(size);
            l.detail = nullptr;
        }
        return l;
    };
    for (const auto& kind : kCarKinds)
        carLooks_.push_back(look(kind.name, kind.size, kind.minKmh, kind.maxKmh));
    // The speed limits given for these three are not read, as BuildCar sets a truck's speed
    // itself.
    truckLook_ = look("Truck", kTruckSize, 80, 80);
    tractorLook_ = look("Tractor", kTruckSize, 80, 80);
    trailerLook_ = look("Trailer", kTrailerSize, 80, 80);
    carMaterials_ = {MakeMaterial("TrafficCarRed", Color{0.7f, 0.1f, 0.1f, 1}),
                     MakeMaterial("TrafficCarBlue", Color{0.1f, 0.2f, 0.6f, 1}),
                     MakeMaterial("TrafficCarSilver", Color{0.75f, 0.75f, 0.78f, 1}),
                     MakeMaterial("TrafficCarBlack", Color{0.08f, 0.08f, 0.08f, 1}),
                     MakeMaterial("TrafficCarWhite", Color{0.85f, 0.85f, 0.86f, 1}),
                     MakeMaterial("TrafficCarGreen", Color{0.12f, 0.35f, 0.2f, 1})};
    for (auto& m : carMaterials_) m->SetFloat("_Glossiness", 0.7f);
    truckMaterial_ = MakeMaterial("TrafficTruck", Color{0.82f, 0.82f, 0.83f, 1});
    trailerMaterial_ = MakeMaterial("TrafficTrailer", Color{0.3f, 0.35f, 0.4f, 1});
    detailMaterial_ = MakeMaterial("TrafficDetail", Color{0.06f, 0.065f, 0.075f, 1});
    detailMaterial_->SetFloat("_Glossiness", 0.7f);
}

GameObject* TrafficSpawner::AddBody(GameObject& parent, const Look& look,
                                    const std::shared_ptr<Material>& paint, float lift) {
    Scene& sc = scene();
    GameObject* body = AddBox(sc, parent, "Chassis", look.body, paint);
    if (look.detail) {
        // The model stands on the ground; its details hang under the body.
        body->transform().SetLocalPosition(Vector3(0, lift, 0));
        AddBox(sc, *body, "Detail", look.detail, detailMaterial_);
    } else {
        // The box is centred on its origin, so it is raised by half its height: a 3.5 m truck by
        // 1.75 m, a 3.8 m trailer with 0.3 m lift by 2.2 m.
        body->transform().SetLocalPosition(Vector3(0, 0.5f * look.size.y + lift, 0));
    }
    return body;
}

TrafficCar* TrafficSpawner::BuildCar() {
    if (carLooks_.empty()) MakeLooks();
    // With the default chances 70 percent of new cars are no trucks, 12 percent are trucks alone
    // and 18 percent (0.3 times 0.6) pull a trailer. The kind is fixed here and stays with the car
    // through every reuse.
    const bool truck = Uniform(0, 1) < truckChance;
    const bool withTrailer = truck && Uniform(0, 1) < trailerChance;
    const Look& look =
        !truck ? carLooks_[std::uniform_int_distribution<size_t>(0, carLooks_.size() - 1)(rng_)]
        : withTrailer ? tractorLook_
                      : truckLook_;
    const Vector3 size = look.size;

    Scene& sc = scene();
    GameObject* root =
        sc.CreateGameObject(truck ? "TrafficTruck" : "TrafficCar", &container()->transform());
    root->layer = Layers::kTraffic;
    // Hidden while it is put together, and left so: TrySpawn shows it once it has a place.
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
        car->maxSpeed = Uniform(look.minKmh, look.maxKmh);
    }
    auto* body = root->AddComponent<Rigidbody>();
    // Kinematic, so forces and gravity do not move it; its motion comes from code.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* hull = root->AddComponent<BoxCollider>();
    hull->SetSize(size);
    // Raised by half the height so that the root's origin lies at ground level, as AddBody
    // assumes.
    hull->SetCenter(Vector3(0, 0.5f * size.y, 0));

    const auto& material = truck ? truckMaterial_
                                 : carMaterials_[std::uniform_int_distribution<size_t>(
                                       0, carMaterials_.size() - 1)(rng_)];
    GameObject* chassis = AddBody(*root, look, material, 0);
    car->chassis = chassis->GetComponent<MeshRenderer>();

    // The game finds traffic standing on a spot by this trigger's name.
    GameObject* sensor = sc.CreateGameObject("Player Sensor", &root->transform());
    sensor->layer = Layers::kTraffic;
    auto* sensorBox = sensor->AddComponent<BoxCollider>();
    sensorBox->SetTrigger(true);
    // Half a metre more in each dimension is 0.25 m beyond the hull on each side: a sedan's sensor
    // measures 2.3 by 1.95 by 5.0 m.
    sensorBox->SetSize(size + Vector3(0.5f, 0.5f, 0.5f));
    sensorBox->SetCenter(Vector3(0, 0.5f * size.y, 0));

    if (withTrailer) {
        GameObject* trailer = sc.CreateGameObject("Trailer", &root->transform());
        AddBody(*trailer, trailerLook_, trailerMaterial_, trailerLook_.detail ? 0 : 0.3f);
        car->trailer = trailer;
        car->trailerLength = kTrailerSize.z;
        // Distance between the two centres: 3.25 + 6.5 - 1.5 = 8.25 m, which lets the trailer's
        // front overlap the tractor's rear by 1.5 m.
        car->trailerOffset = 0.5f * kTruckSize.z + 0.5f * kTrailerSize.z - 1.5f;
    }
    return car;
}

}  // namespace lh
