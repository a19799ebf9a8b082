#pragma once
#include <optional>

#include "engine/core/math.hpp"

namespace lh {

class GameObject;

// Where a UI element's centre is on the screen (pixels, origin lower left), and half its
// smaller side there; nothing for an element without a screen-space canvas above it.
struct ScreenSpot {
    Vector2 centre{0, 0};
    float radius = 0;
};
std::optional<ScreenSpot> ScreenSpotOf(GameObject& element);

}  // namespace lh
