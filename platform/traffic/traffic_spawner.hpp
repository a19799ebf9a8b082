#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class GameObject;
class Material;
class Mesh;
class TrafficCar;
class TrafficRoad;

// Travels with the player's truck (as its child "TrafficSpawner") and keeps traffic around
// it: cars and trucks, some with trailers, placed on the road lanes within a band of
// distances from it (beyond what the driver sees close by) and taken off again once they
// are farther than `recycleDistance`. The cars live under the root "TrafficCarsContainer"
// and are reused: a hidden car (recycled, at a road's end, or hidden by the game) is free.
class TrafficSpawner : public Component {
  public:
    // Roads: every TrafficRoad under this root, unless SetRoads gave them.
    std::string roadsRoot = "Map";
    int maxCars = 40;
    float spawnRadiusMin = 150;   // m
    float spawnRadiusMax = 350;   // m
    float recycleDistance = 450;  // m
    float minSpawnSpacing = 30;   // m between a new car and another on its lane
    float truckChance = 0.3f;
    float trailerChance = 0.6f;  // of the trucks
    int spawnAttemptsPerStep = 2;
    int seed = 0;  // 0: a seed from the game's random numbers

    static constexpr const char* kContainerName = "TrafficCarsContainer";

    void SetRoads(std::vector<Ref<TrafficRoad>> roads);
    // Collects the roads under `roadsRoot` again.
    void FindRoads();
    const std::vector<Ref<TrafficRoad>>& roads() const { return roads_; }

    // The cars made so far, shown or not.
    const std::vector<Ref<TrafficCar>>& cars() const { return pool_; }
    int activeCarCount() const;
    GameObject* container();

    // One round of recycling and spawning; the fixed step calls it.
    void Tick();

    void Start() override;
    void FixedUpdate() override;

  private:
    void Recycle();
    bool TrySpawn();
    TrafficCar* FreeCar();
    TrafficCar* BuildCar();
    float Uniform(float min, float max);

    std::vector<Ref<TrafficRoad>> roads_;
    bool roadsGiven_ = false;
    std::vector<Ref<TrafficCar>> pool_;
    Ref<GameObject> container_;
    std::mt19937 rng_;
    bool seeded_ = false;

    // What a car looks like: its painted body and dark details, in the box it drives with.
    struct Look {
        std::shared_ptr<Mesh> body, detail;  // no detail: a plain box standing in
        Vector3 size;
        float minKmh = 80, maxKmh = 110;
    };
    void MakeLooks();
    GameObject* AddBody(GameObject& parent, const Look& look,
                        const std::shared_ptr<Material>& paint, float lift);

    // Shared by every car so that a quality preset changes them all at once.
    std::vector<Look> carLooks_;
    Look truckLook_, tractorLook_, trailerLook_;
    std::vector<std::shared_ptr<Material>> carMaterials_;
    std::shared_ptr<Material> truckMaterial_, trailerMaterial_, detailMaterial_;
};

}  // namespace lh
