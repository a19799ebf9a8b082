#pragma once
#include "engine/core/component.hpp"

namespace lh {

// The settings panel's two profile rewards, on "UI/SettingsPanel": a watched video adds
// € 1,000 or one level (experience kept), and the profile shows the new value.
class ProfileRewards : public Component {
  public:
    // Binds the profile's "WatchCoins" and "WatchLevel" buttons.
    void Awake() override;
    void WatchAddCoins();
    void WatchAddLevel();

    // The texts and ring of the panel, redrawn after a grant.
    void ShowBalance();
    void ShowLevel();
};

}  // namespace lh
