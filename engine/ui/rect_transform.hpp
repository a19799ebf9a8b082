#pragma once
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

class ComponentRegistry;
class Canvas;

// An axis-aligned rectangle: lower-left corner and size (y up).
struct Rect {
    Vector2 min{0, 0};
    Vector2 size{0, 0};
    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    bool Contains(const Vector2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

// The layout of a UI element inside its parent's rectangle. The anchors are fractions of the
// parent rect; with anchorMin == anchorMax the element has a fixed size (sizeDelta) at a point,
// otherwise it stretches with the parent and sizeDelta is what it adds to the anchored box.
// anchoredPosition is where the pivot sits relative to the anchor point.
//
// The element's Transform keeps local position, rotation and scale: its local position is
// kept equal to the anchor point plus anchoredPosition, so code may move an element either
// way. A local position written directly is taken over into anchoredPosition at the next read.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition();
    void SetAnchoredPosition(const Vector2& position);

    // The pure layout maths: this element's rect in the parent's space.
    static Rect Layout(const Rect& parentRect, const Vector2& anchorMin, const Vector2& anchorMax,
                       const Vector2& pivot, const Vector2& anchoredPosition,
                       const Vector2& sizeDelta);
    // Where the pivot sits in the parent's space for a zero anchoredPosition.
    static Vector2 AnchorReference(const Rect& parentRect, const Vector2& anchorMin,
                                   const Vector2& anchorMax, const Vector2& pivot);

    // The element's own rect around its pivot (local space): min = -pivot * size.
    Rect rect();
    // The rect of the parent element in the parent's local space; the canvas size for a
    // canvas child; an empty rect at the origin without a parent element.
    Rect parentRect();
    // The four corners (lower-left, upper-left, upper-right, lower-right) in the space of the
    // root canvas, in canvas units, with every local scale and rotation on the way applied.
    std::array<Vector3, 4> CanvasCorners();
    // The matrix from this element's local space to its root canvas's space.
    glm::mat4 LocalToCanvas();
    // Whether a point of the root canvas's space lies inside this element's rect.
    bool ContainsCanvasPoint(const Vector2& canvasPoint);
    // A screen pixel (origin lower left) to this element's local space, through its
    // screen-space root canvas; false for a world-space canvas or an element shrunk to zero.
    bool ScreenToLocalPoint(const Vector2& screenPoint, Vector2& local);

    // The nearest canvas at or above this element, and the root canvas above all others.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    void Awake() override;

  private:
    friend void RegisterUiTypes(ComponentRegistry& registry);
    // Takes over a local position written from outside, then writes the position the
    // anchors ask for.
    void Sync();
    void Apply();
    // Whether the parent is a UI element this one is laid out in (not a 3D object, and this
    // is not a canvas root).
    bool HasParentRect() const;

    Vector2 anchoredPosition_{0, 0};
    Vector3 lastApplied_{0, 0, 0};
    bool applied_ = false;
};

}  // namespace lh
