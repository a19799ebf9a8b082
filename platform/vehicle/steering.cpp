#include "platform/vehicle/steering.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"

namespace lh {

float Steering::LockAt(float speed) const {
    if (speed <= 0.1f) return maxSteerAngle;
    // tan(lock) v² stays constant: the sideways pull of a full-lock turn is the same at any
    // speed (v² tan(lock) / wheelbase).
    const float ratio = highSpeedSteerAngleAtSpeed / speed;
    const float lock =
        std::atan(std::tan(highSpeedSteerAngle * kDegToRad) * ratio * ratio) * kRadToDeg;
    return std::min(lock, maxSteerAngle);
}

float Steering::Step(float current, float steerInput, float speed, float dt) const {
    const float lock = LockAt(speed);
    const float target = std::clamp(steerInput, -1.0f, 1.0f) * lock;
    const float rate = std::min(steerSpeed, lock / fullLockTime);
    const float maxMove = rate * std::max(dt, 0.0f);
    // Gaining speed shrinks the lock at once, whatever the wheel was turned to.
    const float now = std::clamp(current, -lock, lock);
    return now + std::clamp(target - now, -maxMove, maxMove);
}

AckermannAngles Ackermann(float angle, float wheelbase, float track) {
    if (std::fabs(angle) < 0.01f || wheelbase <= 0) return {angle, angle};
    const float radius = wheelbase / std::tan(std::fabs(angle) * kDegToRad);
    const float inner = std::atan(wheelbase / std::max(radius - track * 0.5f, 0.01f)) * kRadToDeg;
    const float outer = std::atan(wheelbase / (radius + track * 0.5f)) * kRadToDeg;
    if (angle > 0) return {outer, inner};  // turning right: the right wheel is inside
    return {-inner, -outer};
}

}  // namespace lh
