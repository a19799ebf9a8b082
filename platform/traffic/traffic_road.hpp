#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Spline;
class TrafficCar;

// Marks a spline (on the same object) as a road that traffic may drive. Lanes are numbered
// from the centre line outwards: first the ones driving from the first control point to the
// last, then the ones driving back. Traffic keeps to the right of its direction; a one-way
// road centres its lanes on the line.
class TrafficRoad : public Component {
  public:
    int forwardLanes = 1;
    int backwardLanes = 1;
    float laneWidth = 3.5f;
    float speedLimit = 80;  // km/h

    Spline* spline() const;
    int laneCount() const;
    // +1 along the spline, -1 against it.
    int LaneDirection(int lane) const;
    // Distance of the lane's centre to the right of its driving direction.
    float LaneOffset(int lane) const;

    // World position and facing of a lane at an arc distance from the spline's start.
    void LanePose(int lane, float distance, Vector3& position, Quaternion& rotation) const;
    // The lane's sideways axis (to the right of its driving direction) there.
    Vector3 LaneRight(int lane, float distance) const;

    // The cars driving on this road, all and by lane, so that each can find the one ahead
    // without a physics query. Cars join (on their lane) and leave by themselves; a slot
    // whose car left reads empty.
    const std::vector<Ref<TrafficCar>>& cars() const { return cars_; }
    const std::vector<Ref<TrafficCar>>& carsOn(int lane) const;
    void Join(TrafficCar& car);
    void Leave(const TrafficCar& car);
    // Room for this many cars on the road and on each lane, so that traffic coming and going
    // allocates nothing once the game runs.
    void ReserveCars(size_t count);

  private:
    // The spline's local-to-world matrix, composed again only when this object or a parent
    // moved: every car asks for its pose each step, and roads hardly ever move.
    const glm::mat4& SplineToWorld() const;

    std::vector<Ref<TrafficCar>> cars_;
    std::vector<std::vector<Ref<TrafficCar>>> lanes_;
    mutable Ref<Spline> spline_;
    mutable glm::mat4 splineToWorld_{1};
    mutable uint64_t matrixEpoch_ = 0;  // the transforms' change epoch begun when composed
};

}  // namespace lh
