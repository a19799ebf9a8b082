#pragma once
#include <optional>

#include "engine/core/math.hpp"

namespace lh::app {

// Per-channel gains of one voice. A flat (2D) voice plays at 1 on both sides.
struct StereoGain {
    float left = 1;
    float right = 1;
};

// Where the game hears from, read off the listener's transform on the main thread.
struct ListenerPose {
    Vector3 position{0, 0, 0};
    Vector3 right{1, 0, 0};
};

// How a source sits in space: its world position and its AudioSource settings.
struct SpatialSource {
    Vector3 position{0, 0, 0};
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
};

// Distance attenuation and stereo pan of a source heard from `listener`, blended with the flat
// 2D gain by spatialBlend. No listener, or a blend of 0, gives {1, 1}. Pure and allocation-free:
// the mixer calls it for every source each frame.
StereoGain SpatialGain(const std::optional<ListenerPose>& listener, const SpatialSource& source);

// The distance attenuation alone (1 inside minDistance).
float DistanceAttenuation(float distance, float minDistance, float maxDistance);

}  // namespace lh::app
