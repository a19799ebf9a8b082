/*
 * Converts a UI element's canvas corners to pixels and takes the centre and half the shorter side
 * from them; without an overlay canvas the result is empty.
 */
#include "engine/ui/screen_point.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace lh {

std::optional<ScreenSpot> ScreenSpotOf(GameObject& element) {
    auto* rect = element.GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (!canvas || canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) {
        return std::nullopt;
    }
    // Corners: lower-left, upper-left, upper-right, lower-right.
    const auto c = rect->CanvasCorners();
    const Vector2 ll = canvas->CanvasToScreen(Vector2(c[0].x, c[0].y));
    const Vector2 ur = canvas->CanvasToScreen(Vector2(c[2].x, c[2].y));
    const Vector2 ul = canvas->CanvasToScreen(Vector2(c[1].x, c[1].y));
    // Sides are measured between corners, so rotation does not change them: 200 by 50 pixels gives
    // a radius of 25.
    const float width = glm::length(ur - ul), height = glm::length(ul - ll);
    return ScreenSpot{(ll + ur) * 0.5f, std::min(width, height) * 0.5f};
}

}  // namespace lh
