/*
 * Connects two profile buttons to rewarded videos and pays out when one is watched. Each grant is
 * written to Prefs first, and the redraw then reads it back from there, so the panel shows the
 * stored value. Widgets that cannot be found are skipped and do not stop the grant.
 */
#include "game/ads/profile_rewards.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"

namespace lh {

void ProfileRewards::Awake() {
    auto bind = [this](std::string_view path, void (ProfileRewards::*action)()) {
        if (auto* button = ComponentUnderPath<Button>(&gameObject(), path)) {
            // Clears earlier listeners so that one press starts one request, even if Awake's
            // binding is repeated.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this, action] { (this->*action)(); });
        }
    };
    bind("Navigation/Panel/Profile/Panel/WatchCoins", &ProfileRewards::WatchAddCoins);
    bind("Navigation/Panel/Profile/Panel/WatchLevel", &ProfileRewards::WatchAddLevel);
}

void ProfileRewards::WatchAddCoins() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    // Passing this as the requester ties the answer to the component's lifetime, which the
    // captured pointer relies on.
    ads->ShowReward(
        [this](bool watched) {
            if (!watched) return;
            Prefs::SetMoney(Prefs::Money() + 1000);
            ShowBalance();
        },
        [] {}, TvAdsManager::kReward, this);
}

void ProfileRewards::WatchAddLevel() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    ads->ShowReward(
        [this](bool watched) {
            if (!watched) return;
            // Experience stays as it was, so the ring has to be redrawn against the new level's
            // requirement.
            Prefs::SetLevel(Prefs::Level() + 1);
            ShowLevel();
        },
        [] {}, TvAdsManager::kReward, this);
}

void ProfileRewards::ShowBalance() {
    const std::string balance = RavoTools::MoneyStr(Prefs::Money());
    for (const char* path :
         {"Navigation/Panel/Profile/Panel/Balance", "Garage/Garage/Title/Balance"}) {
        if (auto* text = ComponentUnderPath<Text>(&gameObject(), path)) text->text = balance;
    }
}

void ProfileRewards::ShowLevel() {
    const int32_t level = Prefs::Level();
    if (auto* text =
            ComponentUnderPath<Text>(&gameObject(), "Navigation/Panel/Profile/Panel/Experience")) {
        text->text = std::to_string(level);
    }
    if (auto* ring =
            ComponentUnderPath<Image>(&gameObject(), "Navigation/Panel/Profile/Panel/Logo/Ring")) {
        const int32_t needed = RavoTools::XpToLevelUp(level);
        // The cast forces a fractional result: 300 experience out of 1200 needed fills 0.25. A
        // requirement of zero or less gives an empty ring instead of a division by zero.
        ring->SetFillAmount(needed > 0 ? static_cast<float>(Prefs::Xp()) / needed : 0.0f);
    }
}

}  // namespace lh
