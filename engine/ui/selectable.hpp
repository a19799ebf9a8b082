#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/pointer_events.hpp"

namespace lh {

class Graphic;

// The tints a widget lays on its target graphic by state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the interactive widgets: interactable flag, press and hover state, and the tint
// of the target graphic (multiplied with the graphic's own colour when drawn).
class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    ColorBlock colors;
    // The graphic tinted by state; the Graphic on the same object when unset.
    Ref<Graphic> targetGraphic;

    // Not interactable also when a CanvasGroup above says so.
    bool IsInteractable() const;
    SelectionState state() const;
    // The tint for the current state.
    Color currentTint() const;
    bool isPointerDown() const { return pressCount_ > 0; }
    bool isPointerInside() const { return hoverCount_ > 0; }

    uint32_t pointerEvents() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;

  protected:
    int pressCount_ = 0;
    int hoverCount_ = 0;
};

}  // namespace lh
