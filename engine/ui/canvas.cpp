/*
 * Works out how a canvas maps screen pixels to its own units. ScaleFactor gives the pixels per
 * unit for a screen size; size and the two point conversions build on it and on the
 * RectTransform's pivot, which makes the conversions inverse to each other while screen and
 * settings stay the same.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"

namespace lh {

float Canvas::ScaleFactor(const Vector2& screenSize) const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return constantScaleFactor > 0 ? constantScaleFactor : 1;
    }
    // Zero or negative sizes have no usable ratio or logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 ||
        screenSize.y <= 0) {
        return 1;
    }
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    }
    // Blending the logarithms keeps a 2x wider and 2x shorter screen at the same scale.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    // For 2560x720 against 1280x720 and a match of 0.5, logW is 1 and logH is 0, giving 2 to the
    // power 0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
    return ScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Vector2 Canvas::size() const {
    if (renderMode == CanvasRenderMode::WorldSpace) {
        auto* rt = GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vector2(0, 0);
    }
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return screen / scaleFactor();
}

Vector2 Canvas::ScreenToCanvas(const Vector2& screenPoint) const {
    auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    // On a canvas of 1280x720 units with a centred pivot, screen point (0, 0) becomes (-640,
    // -360).
    return screenPoint / scaleFactor() - size() * pivot;
}

Vector2 Canvas::CanvasToScreen(const Vector2& canvasPoint) const {
    auto* rt = GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    return (canvasPoint + size() * pivot) * scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

}  // namespace lh
