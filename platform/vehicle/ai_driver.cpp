#include "platform/vehicle/ai_driver.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lh {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Lateral offset of `to` seen from a truck at `from` heading `forward` (+ right).
void Local(const Vector3& from, const Vector3& forward, const Vector3& to, float* side,
           float* ahead) {
    const Vector3 d = Flat(to - from);
    const Vector3 f = glm::normalize(Flat(forward) + Vector3(0, 0, 1e-6f));
    const Vector3 right(f.z, 0, -f.x);
    *side = glm::dot(d, right);
    *ahead = glm::dot(d, f);
}

}  // namespace

void AIDriver::SetPath(std::vector<Vector3> points, float speed, bool loop) {
    points_ = std::move(points);
    targetSpeed_ = speed;
    loop_ = loop;
    segment_ = 0;
    integral_ = 0;
    finished_ = points_.size() < 2;
}

size_t AIDriver::SegmentCount() const {
    if (points_.size() < 2) return 0;
    return loop_ ? points_.size() : points_.size() - 1;
}

float AIDriver::Track(const Vector3& position) {
    // Look a few segments ahead only, so a path that passes near itself is not cut short.
    const size_t count = SegmentCount();
    float bestDistance = 1e30f;
    float bestAlong = 0;
    size_t best = segment_;
    for (size_t k = 0; k < 4 && (loop_ || segment_ + k < count); ++k) {
        const size_t s = (segment_ + k) % count;
        const Vector3 a = Flat(PointAt(s));
        const Vector3 b = Flat(PointAt(s + 1));
        const Vector3 ab = b - a;
        const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
        const float t = std::clamp(glm::dot(Flat(position) - a, ab) / len2, 0.0f, 1.0f);
        const float d = glm::length(Flat(position) - (a + ab * t));
        if (d < bestDistance - 1e-4f) {
            bestDistance = d;
            best = s;
            bestAlong = t * std::sqrt(len2);
        }
    }
    segment_ = best;
    return bestAlong;
}

Vector3 AIDriver::Ahead(float along, float distance) const {
    const size_t count = SegmentCount();
    size_t s = segment_;
    float left = distance + along;
    for (size_t guard = 0; guard < points_.size() + 1; ++guard) {
        const Vector3 a = PointAt(s);
        const Vector3 b = PointAt(s + 1);
        const float len = glm::length(Flat(b - a));
        if (left <= len || (!loop_ && s + 1 >= count)) {
            // Past the end of an open path the aim point runs on along its last segment.
            const float t = len > 1e-4f ? left / len : 0;
            return a + (b - a) * t;
        }
        left -= len;
        s = (s + 1) % count;
    }
    return PointAt(segment_ + 1);
}

float AIDriver::RemainingToEnd(float along) const {
    float total = -along;
    for (size_t s = segment_; s + 1 < points_.size(); ++s) {
        total += glm::length(Flat(PointAt(s + 1) - PointAt(s)));
    }
    return total;
}

AIDriver::Inputs AIDriver::Drive(const Pose& pose, float dt) {
    Inputs in;
    if (SegmentCount() == 0) {
        finished_ = true;
        in.brake = 1;
        return in;
    }
    const float along = Track(pose.position);
    const float lookAhead = lookAheadMin + lookAheadPerKmh * pose.speed;
    const Vector3 aim = Ahead(along, lookAhead);

    // Pure pursuit: the arc through the aim point gives the wheel angle.
    float side = 0, ahead = 0;
    Local(pose.position, pose.forward, aim, &side, &ahead);
    const float dist2 = std::max(side * side + ahead * ahead, 1.0f);
    const float curvature = 2.0f * side / dist2;
    const float wheelAngle = std::atan(pose.wheelbase * curvature) * kRadToDeg;
    in.steer = std::clamp(wheelAngle / std::max(pose.steerLock, 1.0f), -1.0f, 1.0f);

    // Slow for the bend beyond the aim point, and towards the end of an open path.
    float wanted = targetSpeed_;
    const Vector3 far = Ahead(along, lookAhead * 2.5f);
    Local(pose.position, pose.forward, far, &side, &ahead);
    const float farCurvature = std::fabs(2.0f * side / std::max(side * side + ahead * ahead, 1.0f));
    if (farCurvature > 1e-4f) {
        wanted = std::min(wanted, std::sqrt(maxLateralAcceleration / farCurvature) * 3.6f);
    }
    if (!loop_) {
        const float toEnd = std::max(RemainingToEnd(along) - 2.0f, 0.0f);
        wanted = std::min(wanted, std::sqrt(2 * stopDeceleration * toEnd) * 3.6f);
        if (toEnd <= 0.5f) finished_ = true;
    }
    if (finished_) {
        integral_ = 0;
        in.brake = 1;
        in.gas = 0;
        return in;
    }

    const float error = wanted - pose.speed;
    const float gas = speedGain * error + speedIntegralGain * integral_;
    // The integral only winds while the throttle is not pinned, so it cannot run away.
    if ((gas < 1 || error < 0) && (gas > 0 || error > 0)) integral_ += error * dt;
    integral_ = std::clamp(integral_, 0.0f, 1.0f / speedIntegralGain);
    in.gas = std::clamp(gas, 0.0f, 1.0f);
    if (error < -3) {
        in.gas = 0;
        in.brake = std::clamp(brakeGain * (-error - 3), 0.0f, 1.0f);
    }
    return in;
}

}  // namespace lh
