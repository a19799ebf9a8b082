#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace lh {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How a canvas scaling with the screen meets a screen of another shape: blend width and
// height by matchWidthOrHeight, or expand so the whole reference rectangle always fits.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

// The root of a UI tree. A screen-space canvas covers the screen: its size in canvas units is
// the screen size divided by the scale factor, its origin is the screen's centre, y up. A
// world-space canvas is a rect placed in the 3D scene by its own RectTransform (the cab
// dashboard). Canvases draw in sortingOrder; within a canvas, in tree order.
class Canvas : public Component {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 follows the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float constantScaleFactor = 1;
    int sortingOrder = 0;

    // The scale factor for a screen size in pixels (1 for a world-space canvas).
    float ScaleFactor(const Vector2& screenSize) const;
    float scaleFactor() const;
    // The canvas's size in canvas units on the current screen.
    Vector2 size() const;
    // Screen pixels (origin lower left, y up) to canvas units around the centre, and back.
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const;
    Vector2 CanvasToScreen(const Vector2& canvasPoint) const;

    bool isRootCanvas() const;

    void Awake() override;
};

}  // namespace lh
