#pragma once
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace lh {

// Authored on a panel's close button: a click hides the panel ("Warn", the tutorial).
class ClosePanel : public Component {
  public:
    Ref<GameObject> panel;  // the panel to hide; empty means the button's parent

    void Start() override;
};

}  // namespace lh
