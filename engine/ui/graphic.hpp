#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

class RectTransform;
class ComponentRegistry;

// Anything drawn in a UI tree. raycastTarget graphics catch pointer presses.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The RectTransform of this object (added on Awake when missing).
    RectTransform* rectTransform() const;
    // The colour with every CanvasGroup alpha above multiplied in, as drawn.
    Color drawnColor() const;

    void Awake() override;
};

// Clips the drawing and the pointer hits of every descendant to this object's rect.
class Mask : public Component {
  public:
    bool showMaskGraphic = true;
};

// Fades and blocks a subtree: alpha multiplies into every graphic below.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace lh
