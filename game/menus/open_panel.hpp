#pragma once
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/event.hpp"

namespace lh {

// Authored on a button that opens a panel (the pause button opens the menu). A second press
// while the panel is open closes it, so the key that opened the menu closes it too.
class OpenPanel : public Component {
  public:
    Ref<GameObject> panel;

    void Awake() override;
    void OnDestroy() override;

  private:
    ListenerId click_;
};

}  // namespace lh
