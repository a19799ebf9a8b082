#include "platform/traffic/traffic_road.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_car.hpp"

namespace lh {

Spline* TrafficRoad::spline() const {
    if (Spline* s = spline_.Get()) return s;
    Spline* s = GetComponent<Spline>();
    spline_ = s;
    return s;
}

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

int TrafficRoad::LaneDirection(int lane) const { return lane < std::max(0, forwardLanes) ? 1 : -1; }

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
    const float t = std::clamp(distance / s->length(), 0.0f, 1.0f);
    // The spline is on this object: its world values through the cached matrix.
    const glm::mat4& toWorld = SplineToWorld();
    Vector3 forward = glm::mat3(toWorld) * s->GetTangent(t);
    const float along = glm::length(forward);
    forward = (along > 0 ? forward / along : kForward) * static_cast<float>(LaneDirection(lane));
    // Sideways stays level on hills, so lanes keep their width.
    Vector3 right = glm::cross(kUp, forward);
    const float len = glm::length(right);
    right = len > 1e-5f ? right / len : kRight;
    position = Vector3(toWorld * glm::vec4(s->GetPosition(t), 1)) + right * LaneOffset(lane);
    rotation = LookRotation(forward, kUp);
}

Vector3 TrafficRoad::LaneRight(int lane, float distance) const {
    Vector3 position;
    Quaternion rotation;
    LanePose(lane, distance, position, rotation);
    Vector3 right = glm::cross(kUp, rotation * kForward);
    const float len = glm::length(right);
    return len > 1e-5f ? right / len : kRight;
}

void TrafficRoad::Join(TrafficCar& car) {
    for (const auto& c : cars_)
        if (c.Get() == &car) return;
    // Reuse a slot whose car is gone before growing.
    for (auto& c : cars_) {
        if (!c) {
            c = Ref<TrafficCar>(&car);
            return;
        }
    }
    cars_.emplace_back(&car);
}

void TrafficRoad::Leave(const TrafficCar& car) {
    for (auto& c : cars_)
        if (c.Get() == &car) c.Reset();
}

}  // namespace lh
