/*
 * Works out a widget's state and tint on demand from its own flag, the CanvasGroups above it and
 * counts of pressing and hovering pointers. The pointer handlers only change the counts, so a
 * change in a group shows at the next query.
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"

namespace lh {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at this object, so its own CanvasGroup counts too.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && !g->interactable) {
            return false;
        }
    }
    return true;
}

SelectionState Selectable::state() const {
    // The order is the priority: disabled beats pressed, and pressed beats hover.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressCount_ > 0) return SelectionState::Pressed;
    if (hoverCount_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    Color c;
    switch (state()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // Caps each channel at full: 0.78 times 2 gives 1, not 1.56.
    return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f),
            std::min(c.a * m, 1.0f)};
}

uint32_t Selectable::pointerEvents() const {
    return kPointerDown | kPointerUp | kPointerEnter | kPointerExit;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) ++pressCount_;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Not tied to IsInteractable, so a press that began earlier still ends; the floor absorbs an
    // up whose down was ignored.
    pressCount_ = std::max(0, pressCount_ - 1);
}

void Selectable::OnPointerEnter(const PointerEventData&) { ++hoverCount_; }

void Selectable::OnPointerExit(const PointerEventData&) {
    hoverCount_ = std::max(0, hoverCount_ - 1);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Counts left over here would show the widget as pressed or hovered once enabled again.
    pressCount_ = 0;
    hoverCount_ = 0;
}

}  // namespace lh
