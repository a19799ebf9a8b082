/*
 * Turns pointer handling into clicks for Button and into press and release events for TouchButton,
 * which compares pressCount_ before and after the base class call, so a further pointer on a held
 * pedal fires nothing.
 */
#include "engine/ui/button.hpp"

namespace lh {

uint32_t Button::pointerEvents() const { return Selectable::pointerEvents() | kPointerClick; }

void Button::OnPointerClick(const PointerEventData&) { Press(); }

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

uint32_t TouchButton::pointerEvents() const { return Selectable::pointerEvents(); }

void TouchButton::OnPointerDown(const PointerEventData& e) {
    const bool was = pressCount_ > 0;
    Selectable::OnPointerDown(e);
    if (!was && pressCount_ > 0) {
        pressing = true;
        onPress.Invoke();
    }
}

void TouchButton::OnPointerUp(const PointerEventData& e) {
    const bool was = pressCount_ > 0;
    Selectable::OnPointerUp(e);
    if (was && pressCount_ == 0) {
        pressing = false;
        onRelease.Invoke();
    }
}

void TouchButton::OnDisable() {
    // A hidden pedal lets go: its pointer's release will never reach it.
    const bool was = pressing;
    Selectable::OnDisable();
    // Cleared before onRelease runs, so its handlers already see the pedal as let go.
    pressing = false;
    if (was) onRelease.Invoke();
}

}  // namespace lh
