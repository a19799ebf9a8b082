#pragma once
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_events.hpp"

namespace lh {

class RectTransform;

// A scroll view: `content` moves inside `viewport` (this object's rect when unset) by drags.
// The content stays within the viewport's edges (clamped movement).
class ScrollRect : public Component, public PointerHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Multiplies pointer movement (canvas units) into content movement.
    float scrollSensitivity = 1;
    Event<Vector2> onValueChanged;

    // (0, 0) shows the lower-left end of the content, (1, 1) the upper-right one.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(const Vector2& position);
    // Moves the content by canvas units, clamped to the viewport.
    void ScrollBy(const Vector2& delta);
    bool isDragging() const { return dragging_; }

    uint32_t pointerEvents() const override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

  private:
    RectTransform* ViewportRect();
    // The content's offset range along each axis in which it covers the viewport.
    void Bounds(Vector2& lo, Vector2& hi);
    bool dragging_ = false;
};

}  // namespace lh
