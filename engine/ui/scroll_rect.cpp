/*
 * Scrolls by changing the content's anchored position. Drags are turned into canvas units and go
 * through ScrollBy, while code may also set a normalised position; both paths take their limits
 * from Bounds, which works them out from the current rects on every call. onValueChanged fires
 * after the move, so a listener reads the new position.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace lh {

RectTransform* ScrollRect::ViewportRect() {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// lo is the position where the upper or right edges of content and viewport meet, hi the one where
// the lower or left edges meet. With a view from 0 to 100, a reference at 100 and content 300 high
// with pivot 1, y runs from 0 (top shown) to 200 (bottom shown).
void ScrollRect::Bounds(Vector2& lo, Vector2& hi) {
    RectTransform* c = content.Get();
    RectTransform* v = ViewportRect();
    lo = hi = Vector2(0, 0);
    if (!c || !v) return;
    // The content is laid out in its parent, normally the viewport itself.
    const Rect view = v->rect();
    const Rect parent = c->parentRect();
    const Vector2 size = c->rect().size;
    const Vector2 ref =
        RectTransform::AnchorReference(parent, c->anchorMin, c->anchorMax, c->pivot);
    // The viewport's rect seen from the content's parent (they are the same object or share
    // an origin when the content sits directly in the viewport).
    const Vector2 vmin = view.min, vmax = view.max();
    for (int axis = 0; axis < 2; ++axis) {
        const float p = c->pivot[axis];
        float l = vmax[axis] - ref[axis] + size[axis] * p - size[axis];
        float h = vmin[axis] - ref[axis] + size[axis] * p;
        // Collapsing the range also keeps lo <= hi, which std::clamp in ScrollBy requires.
        if (l > h) {
            // Content smaller than the view: it rests at the top (vertical) or the left.
            l = h = axis == 1 ? l : h;
        }
        lo[axis] = l;
        hi[axis] = h;
    }
}

void ScrollRect::ScrollBy(const Vector2& delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 lo, hi;
    Bounds(lo, hi);
    Vector2 p = c->anchoredPosition();
    const Vector2 before = p;
    if (horizontal) p.x = std::clamp(p.x + delta.x, lo.x, hi.x);
    if (vertical) p.y = std::clamp(p.y + delta.y, lo.y, hi.y);
    // At an edge the clamp returns the old position, and no event fires.
    if (p != before) {
        c->SetAnchoredPosition(p);
        onValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() {
    RectTransform* c = content.Get();
    if (!c) return {0, 0};
    Vector2 lo, hi;
    Bounds(lo, hi);
    const Vector2 p = c->anchoredPosition();
    Vector2 out(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        // Raising the content reveals its lower end, so the scale runs backwards: in a range of 0
        // to 200, position 50 gives 0.75. An axis with no room to scroll stays 0.
        if (hi[axis] > lo[axis])
            out[axis] = std::clamp((hi[axis] - p[axis]) / (hi[axis] - lo[axis]), 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 lo, hi;
    Bounds(lo, hi);
    Vector2 p = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const bool enabledAxis = axis == 0 ? horizontal : vertical;
        if (!enabledAxis) continue;
        const float t = std::clamp(position[axis], 0.0f, 1.0f);
        p[axis] = hi[axis] - (hi[axis] - lo[axis]) * t;
    }
    c->SetAnchoredPosition(p);
    // Unlike ScrollBy, this fires even when the position stays the same.
    onValueChanged.Invoke(normalizedPosition());
}

uint32_t ScrollRect::pointerEvents() const { return kPointerDrag; }

void ScrollRect::OnBeginDrag(const PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    float scale = 1;
    if (auto* rt = GetComponent<RectTransform>()) {
        if (Canvas* root = rt->rootCanvas()) scale = root->scaleFactor();
    }
    // Dividing by the canvas scale turns pixels into canvas units: 20 pixels at factor 2 become
    // 10.
    ScrollBy(e.delta / scale * scrollSensitivity);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

}  // namespace lh
