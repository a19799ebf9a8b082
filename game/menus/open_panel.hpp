#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace lh {

// Authored on a button that opens a panel (the pause button opens the menu). A second press
// while the panel is open closes it, so the key that opened the menu closes it too. It does
// not open over a panel that has stopped the game itself (road assistance, the payout): the
// menu's closing would set the game running behind it.
class OpenPanel : public Component {
  public:
    Ref<GameObject> panel;
    std::vector<std::string> blockedBy;  // scene paths of those panels

    void Awake() override;
    void OnDestroy() override;

  private:
    bool Blocked() const;

    ListenerId click_;
};

}  // namespace lh
