/*
 * Binds the traffic components and their tunable members to text names in the component registry,
 * so that data can create and fill them without code that knows their types.
 */
#include "platform/traffic/traffic_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "platform/traffic/traffic_spawner.hpp"

namespace lh {

// The strings are what scene and prefab files refer to, apart from the C++ names: a member can be
// renamed freely, but changing its string cuts off files that use it.
void RegisterTrafficTypes(ComponentRegistry& r) {
    r.Add<TrafficRoad>("TrafficRoad")
        .Field("forwardLanes", &TrafficRoad::forwardLanes)
        .Field("backwardLanes", &TrafficRoad::backwardLanes)
        .Field("laneWidth", &TrafficRoad::laneWidth)
        .Field("speedLimit", &TrafficRoad::speedLimit);
    // Chassis and trailer point to other objects, while the rest are plain settings. The spawner
    // fills in several of these itself for the cars it builds; those it leaves alone keep the
    // component's defaults.
    r.Add<TrafficCar>("TrafficCar")
        .Field("chassis", &TrafficCar::chassis)
        .Field("isTruck", &TrafficCar::isTruck)
        .Field("hasTrailer", &TrafficCar::hasTrailer)
        .Field("trailer", &TrafficCar::trailer)
        .Field("maxSpeed", &TrafficCar::maxSpeed)
        .Field("acceleration", &TrafficCar::acceleration)
        .Field("comfortBraking", &TrafficCar::comfortBraking)
        .Field("maxBraking", &TrafficCar::maxBraking)
        .Field("minGap", &TrafficCar::minGap)
        .Field("timeHeadway", &TrafficCar::timeHeadway)
        .Field("length", &TrafficCar::length)
        .Field("trailerOffset", &TrafficCar::trailerOffset)
        .Field("trailerLength", &TrafficCar::trailerLength)
        .Field("playerSensingDistance", &TrafficCar::playerSensingDistance)
        .Field("playerRadius", &TrafficCar::playerRadius)
        .Field("playerTail", &TrafficCar::playerTail)
        .Field("playerHalfWidth", &TrafficCar::playerHalfWidth);
    // Values arrive here unchecked; Start later corrects an empty spawn band, a recycle distance
    // that is too short and a negative maxCars.
    r.Add<TrafficSpawner>("TrafficSpawner")
        .Field("roadsRoot", &TrafficSpawner::roadsRoot)
        .Field("maxCars", &TrafficSpawner::maxCars)
        .Field("spawnRadiusMin", &TrafficSpawner::spawnRadiusMin)
        .Field("spawnRadiusMax", &TrafficSpawner::spawnRadiusMax)
        .Field("recycleDistance", &TrafficSpawner::recycleDistance)
        .Field("minSpawnSpacing", &TrafficSpawner::minSpawnSpacing)
        .Field("truckChance", &TrafficSpawner::truckChance)
        .Field("trailerChance", &TrafficSpawner::trailerChance)
        .Field("spawnAttemptsPerStep", &TrafficSpawner::spawnAttemptsPerStep)
        .Field("playerTail", &TrafficSpawner::playerTail)
        .Field("seed", &TrafficSpawner::seed);
}

}  // namespace lh
