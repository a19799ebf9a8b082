/*
 * Describes the lanes beside a spline and keeps the lists of cars on them. LanePose turns a lane
 * and an arc distance into a world pose, using LaneDirection and LaneOffset for the side and the
 * cached matrix for the conversion. Join and Leave maintain one list for the road and one per
 * lane, which cars read through carsOn to find their leader. Left cars leave empty slots behind,
 * so readers must skip null entries.
 */
#include "platform/traffic/traffic_road.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_car.hpp"

namespace lh {

// The component is looked up once and remembered; while there is none, each call looks again.
Spline* TrafficRoad::spline() const {
    if (Spline* s = spline_.Get()) return s;
    Spline* s = GetComponent<Spline>();
    spline_ = s;
    return s;
}

// Cars ask for poses often, so the matrix is read again just when the transform has changed since
// the stored epoch. An epoch of 0 forces a read.
const glm::mat4& TrafficRoad::SplineToWorld() const {
    if (matrixEpoch_ == 0 || !transform().UnchangedSince(matrixEpoch_)) {
        splineToWorld_ = transform().localToWorldMatrix();
        matrixEpoch_ = Transform::BeginChangeEpoch();
    }
    return splineToWorld_;
}

int TrafficRoad::laneCount() const {
    return std::max(0, forwardLanes) + std::max(0, backwardLanes);
}

// Lanes are numbered forward first, then backward: with 2 forward and 1 backward, lanes 0 and 1
// run along the spline and lane 2 against it.
int TrafficRoad::LaneDirection(int lane) const { return lane < std::max(0, forwardLanes) ? 1 : -1; }

// The offset is to the right of the lane's own driving direction, so both sides of a two-way road
// get positive values: at width 3.5 the inner lanes lie at 1.75 and the next at 5.25. A one-way
// road is centred on the spline instead, so two lanes lie at -1.75 and 1.75.
float TrafficRoad::LaneOffset(int lane) const {
    const int forward = std::max(0, forwardLanes);
    const int backward = std::max(0, backwardLanes);
    const bool isForward = lane < forward;
    const int index = isForward ? lane : lane - forward;
    const int sameSide = isForward ? forward : backward;
    const int otherSide = isForward ? backward : forward;
    const float centred = otherSide == 0 ? 0.5f * static_cast<float>(sameSide) : 0.0f;
    return (static_cast<float>(index) + 0.5f - centred) * laneWidth;
}

void TrafficRoad::LanePose(int lane, float distance, Vector3& position,
                           Quaternion& rotation) const {
    const Spline* s = spline();
    if (!s || s->length() <= 0) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    // Distances beyond the road stop at its ends, for example a trailer's centre behind the start.
    const float t = std::clamp(distance / s->length(), 0.0f, 1.0f);
    // The spline is on this object: its world values through the cached matrix.
    const glm::mat4& toWorld = SplineToWorld();
    Vector3 forward = glm::mat3(toWorld) * s->GetTangent(t);
    const float along = glm::length(forward);
    forward = (along > 0 ? forward / along : kForward) * static_cast<float>(LaneDirection(lane));
    // Sideways stays level on hills, so lanes keep their width.
    Vector3 right = glm::cross(kUp, forward);
    const float len = glm::length(right);
    // On a vertical stretch the cross product vanishes and has no direction, so a fixed one is
    // used.
    right = len > 1e-5f ? right / len : kRight;
    position = Vector3(toWorld * glm::vec4(s->GetPosition(t), 1)) + right * LaneOffset(lane);
    rotation = LookRotation(forward, kUp);
}

// Rebuilds the sideways direction from the lane's rotation, so it is level and, on a backward
// lane, points to that lane's own right.
Vector3 TrafficRoad::LaneRight(int lane, float distance) const {
    Vector3 position;
    Quaternion rotation;
    LanePose(lane, distance, position, rotation);
    Vector3 right = glm::cross(kUp, rotation * kForward);
    const float len = glm::length(right);
    return len > 1e-5f ? right / len : kRight;
}

namespace {
// The whole list is checked for the car before a free slot is taken; otherwise a free slot in
// front of its entry would let it in twice.
void AddOnce(std::vector<Ref<TrafficCar>>& list, TrafficCar& car) {
    for (const auto& c : list)
        if (c.Get() == &car) return;
    // Reuse a slot whose car is gone before growing.
    for (auto& c : list) {
        if (!c) {
            c = Ref<TrafficCar>(&car);
            return;
        }
    }
    list.emplace_back(&car);
}

// Empties the slot instead of erasing it, so the other entries stay in place and AddOnce can fill
// it later.
void Drop(std::vector<Ref<TrafficCar>>& list, const TrafficCar& car) {
    for (auto& c : list)
        if (c.Get() == &car) c.Reset();
}
}  // namespace

// An unknown lane gives a shared empty list. It is static because the caller receives a reference.
const std::vector<Ref<TrafficCar>>& TrafficRoad::carsOn(int lane) const {
    static const std::vector<Ref<TrafficCar>> kNone;
    return lane >= 0 && lane < static_cast<int>(lanes_.size()) ? lanes_[static_cast<size_t>(lane)]
                                                               : kNone;
}

void TrafficRoad::Join(TrafficCar& car) {
    AddOnce(cars_, car);
    if (lanes_.size() < static_cast<size_t>(laneCount()))
        lanes_.resize(static_cast<size_t>(laneCount()));
    // A car placed on another lane of this road moves over.
    for (size_t lane = 0; lane < lanes_.size(); ++lane) {
        // The car's lane must be set before this call; it is removed from the other lanes' lists
        // so that it counts as a leader in one lane.
        if (static_cast<int>(lane) == car.lane()) {
            AddOnce(lanes_[lane], car);
        } else {
            Drop(lanes_[lane], car);
        }
    }
}

// Goes through every lane list rather than trusting the car's current lane number.
void TrafficRoad::Leave(const TrafficCar& car) {
    Drop(cars_, car);
    for (auto& lane : lanes_) Drop(lane, car);
}

// Each lane reserves room for the full count, since all cars may gather on one lane. Up to that
// count, Join then adds cars without growing a list.
void TrafficRoad::ReserveCars(size_t count) {
    cars_.reserve(count);
    if (lanes_.size() < static_cast<size_t>(laneCount()))
        lanes_.resize(static_cast<size_t>(laneCount()));
    for (auto& lane : lanes_) lane.reserve(count);
}

}  // namespace lh
