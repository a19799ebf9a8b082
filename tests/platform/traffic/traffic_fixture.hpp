#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "support/scene_fixture.hpp"

namespace lh::test {

// Roads and hand-placed cars for the traffic tests.
class TrafficFixture : public SceneFixture {
  protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    TrafficRoad* MakeRoad(const std::vector<Vector3>& points, int forward = 1, int backward = 1,
                          GameObject* parent = nullptr) {
        GameObject* obj = Make("Road", parent);
        for (size_t i = 0; i < points.size(); ++i)
            Make(("P" + std::to_string(i)).c_str(), obj)->transform().SetLocalPosition(points[i]);
        obj->AddComponent<Spline>();
        auto* road = obj->AddComponent<TrafficRoad>();
        road->forwardLanes = forward;
        road->backwardLanes = backward;
        road->speedLimit = 130;
        return road;
    }
    // Straight along +Z from the origin.
    TrafficRoad* MakeStraightRoad(float length, int forward = 1, int backward = 1,
                                  GameObject* parent = nullptr) {
        std::vector<Vector3> points;
        for (float z = 0; z <= length + 1e-3f; z += length / 4) points.emplace_back(0, 0, z);
        return MakeRoad(points, forward, backward, parent);
    }
    // A quarter circle about the origin from (r, 0, 0) to (0, 0, r): it starts heading +Z and
    // turns left, so the right-hand side is the outside.
    TrafficRoad* MakeArcRoad(float radius, int forward = 1, int backward = 1) {
        std::vector<Vector3> points;
        for (int i = 0; i <= 12; ++i) {
            const float a = static_cast<float>(i) * 7.5f * 0.017453292f;
            points.emplace_back(radius * std::cos(a), 0, radius * std::sin(a));
        }
        return MakeRoad(points, forward, backward);
    }

    TrafficCar* MakeCar(TrafficRoad& road, int lane, float distance, float speedMs,
                        float maxKmh = 90) {
        GameObject* obj = Make("Car");
        auto* car = obj->AddComponent<TrafficCar>();
        car->maxSpeed = maxKmh;
        EXPECT_TRUE(car->PlaceOnLane(road, lane, distance, speedMs));
        return car;
    }

    // Bumper to bumper along the lane.
    static float Gap(const TrafficCar& follower, const TrafficCar& leader) {
        return (leader.distance() - follower.distance()) *
                   static_cast<float>(follower.direction()) -
               follower.frontExtent() - leader.rearExtent();
    }
};

}  // namespace lh::test
