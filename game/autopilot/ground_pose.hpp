#pragma once
#include <cmath>

#include "engine/core/math.hpp"

namespace lh::autopilot {

// Positions on the ground plane: x is world x, y is world z. A yaw is the heading of a forward
// axis, radians from +z towards +x, so a right turn makes it grow.
inline Vector2 Ahead(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }
inline Vector2 RightOf(float yaw) { return {std::cos(yaw), -std::sin(yaw)}; }
inline float YawAlong(const Vector2& d) { return std::atan2(d.x, d.y); }
// The signed angle from `from` to `to`, in -pi..pi.
inline float AngleFrom(float from, float to) {
    return std::remainder(to - from, 6.28318530717958647f);
}

struct GroundPose {
    Vector2 at{0, 0};
    float yaw = 0;
};

}  // namespace lh::autopilot
