/*
 * Runs the shop panel, where a rewarded video takes the place of payment. A button leads to
 * BuyProductID, which shows the contacting notice and requests the video; the answer then goes to
 * ProcessPurchase if watched, or to ShowError if it failed or was skipped. Purchases are stored in
 * Prefs, and the labels and notices are updated from there.
 */
#include "game/ads/purchaser.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"

namespace lh {
namespace {

// Accepts null, so callers can pass a lookup result directly and a missing label is ignored.
void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void Purchaser::Awake() {
    // Removal is saved as member being false, so the receipt flag is its negation.
    removeAdshasReceipt = !Prefs::member();
    BindButtons();
}

void Purchaser::OnEnable() { Show("Bg/LoadingStore", false); }

void Purchaser::BindButtons() {
    // Binding happens once per component; a later call returns here and leaves listeners added in
    // the meantime in place.
    if (bound_) return;
    bound_ = true;
    auto bind = [this](std::string_view path, auto action) {
        if (auto* button = ComponentUnderPath<Button>(&gameObject(), path)) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this, action] { (this->*action)(); });
        }
    };
    bind("Bg/100_coins", &Purchaser::Coins100);
    bind("Bg/220_coins", &Purchaser::Coins220);
    bind("Bg/450_coins", &Purchaser::Coins450);
    bind("Bg/remove_ads", &Purchaser::RemoveAds);
    bind("Bg/remove_ads/Restore", &Purchaser::RestorePurchases);
    // The notices close themselves; none of them offers a retry.
    auto hide = [this](std::string_view buttonPath, std::string_view panelPath) {
        if (auto* button = ComponentUnderPath<Button>(&gameObject(), buttonPath)) {
            button->onClick.RemoveAllListeners();
            // The listener keeps its own string, since it runs long after the panelPath view
            // passed to this lambda has gone.
            button->onClick.AddListener(
                [this, panel = std::string(panelPath)] { Show(panel, false); });
        }
    };
    hide("Bg/Message/Ok", "Bg/Message");
    hide("Bg/Error/CloseError", "Bg/Error");
    hide("Bg/Error/Close", "Bg/Error");
    hide("Bg/Error/Try", "Bg/Error");
}

void Purchaser::Show(std::string_view path, bool shown) {
    SetActiveIfFound(DescendantByPath(&gameObject(), path), shown);
}

void Purchaser::InitializePurchasing(bool /*tryAgain*/) { Show("Bg/LoadingStore", false); }

void Purchaser::RemoveAds() {
    // Once ads are removed, a press ends here and no video is requested.
    if (removeAdshasReceipt) return;
    BuyProductID(remove_ads);
}

void Purchaser::BuyProductID(std::string_view productId) {
    // The notice stays up until an answer arrives. Both ProcessPurchase and ShowError take it
    // down, and a new outcome added here must do the same.
    Show("Bg/Contacting", true);
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return ShowError("No ADs, please try again later!", false);
    // The product id is copied because the answer comes after this call returns, when the caller's
    // view may be invalid.
    ads->ShowReward(
        [this, product = std::string(productId)](bool watched) {
            if (watched) {
                ProcessPurchase(product);
            } else {
                ShowError("No ADs, please try again later!", false);
            }
        },
        [this] {
            Log::Info("User skip");
            ShowError("Rewards after watching the video, please try again!", false);
        },
        TvAdsManager::kReward, this);
}

void Purchaser::ProcessPurchase(std::string_view productId) {
    // Staying at zero marks a product that pays no money, so removing ads skips the balance block
    // below.
    float coins = 0;
    if (productId == remove_ads) {
        // The flag first: it is what a restart remembers, whatever the screen lacks.
        Prefs::SetMember(false);
        Show("Bg/remove_ads/hasReceipt", true);
        if (GameObject* holder = FindIncludingHidden(scene_paths::kAds)) {
            SetActiveIfFound(DescendantByPath(holder, "Banner"), false);
            SetActiveIfFound(DescendantByPath(holder, "Interstitial"), false);
        }
        if (TvAdsManager* ads = TvAdsManager::Instance()) {
            ads->HideBanner();
            ads->HideNative();
        }
        // Read before the flag is set a few lines down; in the other order the message would never
        // appear. The test matters because this method is public and can be called again without
        // passing through RemoveAds.
        if (!removeAdshasReceipt) Show("Bg/Message", true);
        SetActiveIfFound(FindIncludingHidden(scene_paths::kRemoveAds), false);
        Show("Bg/remove_ads/Restore", false);
        removeAdshasReceipt = true;
    } else if (productId == coins_100) {
        coins = 100000;
    } else if (productId == coins_220) {
        coins = 1000;  // the pack's label says what it really gives
    } else if (productId == coins_450) {
        coins = 450000;
    } else {
        ShowError("ProcessPurchase: FAIL. Unrecognized product", false);
        Show("Bg/Contacting", false);
        return;
    }
    if (coins > 0) {
        // Stored before the labels are written, so both show the new total: a balance of 5,000
        // plus the 100_coins pack becomes 105,000.
        Prefs::SetMoney(Prefs::Money() + coins);
        const std::string balance = RavoTools::MoneyStr(Prefs::Money());
        // The profile label sits outside the shop, so its path starts at the parent object.
        // Without a parent that label is skipped, but the money is already stored.
        const Transform* parent = transform().parent();
        if (parent) {
            SetText(ComponentUnderPath<Text>(&parent->gameObject(),
                                             "Navigation/Panel/Profile/Panel/Balance"),
                    balance);
        }
        SetText(ComponentAtPath<Text>(scene_paths::kGarageBalance), balance);
        Show("Bg/Message", true);
    }
    Show("Bg/Contacting", false);
}

void Purchaser::ShowError(std::string_view message, bool tryAgain) {
    SetText(ComponentUnderPath<Text>(&gameObject(), "Bg/Error/Text"), std::string(message));
    // The flag picks one of two button sets: Close and Try together, or CloseError alone. The
    // calls in this class pass false, so they get the single button.
    Show("Bg/Error/Close", tryAgain);
    Show("Bg/Error/Try", tryAgain);
    Show("Bg/Error/CloseError", !tryAgain);
    Show("Bg/Contacting", false);
    // Opened last, once the text and buttons are set.
    Show("Bg/Error", true);
}

}  // namespace lh
