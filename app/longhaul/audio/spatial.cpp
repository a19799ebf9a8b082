#include "app/longhaul/audio/spatial.hpp"

#include <algorithm>
#include <cmath>

namespace lh::app {
namespace {

// A minDistance of 0 would silence the source everywhere.
constexpr float kSmallestMinDistance = 0.01f;
// Closer than this the direction means nothing: the source sits in the middle.
constexpr float kCentreRadius = 1e-4f;
constexpr float kQuarterPi = 0.785398163f;
constexpr float kSqrt2 = 1.41421356f;

}  // namespace

float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
    // Inverse distance, clamped (the usual game convention): full volume inside minDistance,
    // minDistance / distance between, and held at minDistance / maxDistance beyond
    // maxDistance. No cut to silence there: with a large minDistance that would jump.
    const float minD = std::isfinite(minDistance) ? std::max(minDistance, kSmallestMinDistance)
                                                  : kSmallestMinDistance;
    const float maxD = maxDistance >= minD ? maxDistance : minD;  // also catches NaN
    if (!(distance > minD)) return 1;
    return minD / std::min(distance, maxD);
}

StereoGain SpatialGain(const std::optional<ListenerPose>& listener, const SpatialSource& source) {
    const float blend = source.spatialBlend > 0 ? std::min(source.spatialBlend, 1.0f) : 0.0f;
    if (!listener || blend <= 0) return {};
    const Vector3 offset = source.position - listener->position;
    const float distance = glm::length(offset);
    if (!std::isfinite(distance)) return {};

    float pan = 0;  // -1 hard left .. 1 hard right
    const float rightLength = glm::length(listener->right);
    if (distance > kCentreRadius && rightLength > 1e-6f && std::isfinite(rightLength)) {
        pan = std::clamp(glm::dot(offset, listener->right) / (distance * rightLength), -1.0f, 1.0f);
    }
    // Equal power, scaled so that a centred source keeps the flat gain on both sides: the
    // summed power of the two channels stays that of a 2D voice wherever the source is.
    const float angle = (pan + 1) * kQuarterPi;
    const float fade = DistanceAttenuation(distance, source.minDistance, source.maxDistance);
    const float flat = 1 - blend;
    return {flat + blend * fade * kSqrt2 * std::cos(angle),
            flat + blend * fade * kSqrt2 * std::sin(angle)};
}

}  // namespace lh::app
