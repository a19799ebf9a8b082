#pragma once
#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace lh {

// A click: press and release on the button while it is interactable.
class Button : public Selectable {
  public:
    Event<> onClick;

    uint32_t pointerEvents() const override;
    void OnPointerClick(const PointerEventData& e) override;
    // What a click does, for code that clicks on the player's behalf; refused (false) when
    // not interactable or not active.
    bool Press();
};

// A pedal or control key: `pressing` is true while some pointer holds it, wherever that
// pointer has moved since.
class TouchButton : public Selectable {
  public:
    bool pressing = false;
    Event<> onPress;
    Event<> onRelease;

    uint32_t pointerEvents() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
};

}  // namespace lh
