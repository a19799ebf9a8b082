/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and handle rects.
 * Pointer input becomes a fraction of the slider's own rect, then a value, and then takes the same
 * path through Set as calls from code. Set stores the value and updates the visuals before it
 * notifies, so listeners see a finished state.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace lh {

float Slider::Constrain(float v) const {
    // NaN compares false with both limits and would slip through the clamp.
    if (std::isnan(v)) v = minValue_;
    v = std::clamp(v, minValue_, maxValue_);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = Constrain(v);
    // The visuals are refreshed even so, because the range may have changed around the value: 4 is
    // 0.4 of 0 to 10 but 0.2 of 0 to 20.
    if (next == value_) {
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue_ == minValue_) return 0;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) return;
    if (maxValue < minValue) std::swap(minValue, maxValue);
    minValue_ = minValue;
    maxValue_ = maxValue;
    // This may fire onValueChanged: a value of 8 becomes 5 when the range shrinks to 0 to 5.
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetValue(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo(0, 0), hi(1, 1);
        // TopToBottom at 0.25 gives y anchors from 0.75 to 1, which fills the top quarter.
        if (reversed)
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo(0, 0), hi(1, 1);
        lo[axis] = hi[axis] = reversed ? 1 - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(const Vector2& screenPosition) {
    if (!IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->ScreenToLocalPoint(screenPosition, local)) return;
    const Rect r = rt->rect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    if (r.size[axis] <= 0) return;
    // With a left edge at -100 and width 200, local x 50 gives 0.75; RightToLeft then turns it
    // into 0.25.
    float t = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) {
        t = 1 - t;
    }
    SetNormalizedValue(t);
}

uint32_t Slider::pointerEvents() const { return Selectable::pointerEvents() | kPointerDrag; }

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::Awake() {
    Selectable::Awake();
    // Authored values may come in any order; put them in shape once.
    if (maxValue_ < minValue_) std::swap(minValue_, maxValue_);
    // Assigned directly, not through SetValue, so settling the authored value fires no event.
    value_ = Constrain(value_);
    UpdateVisuals();
}

}  // namespace lh
