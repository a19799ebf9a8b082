#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace lh {

// The shop "Iap" of the settings panel. Every pack is paid for with a rewarded video; a
// watched video grants it, a failed or abandoned one says why. Paths are under the panel.
class Purchaser : public Component {
  public:
    static constexpr std::string_view remove_ads = "remove_ads";
    static constexpr std::string_view coins_100 = "100_coins";
    static constexpr std::string_view coins_220 = "220_coins";
    static constexpr std::string_view coins_450 = "450_coins";

    // Ads already removed in an earlier run count as received.
    bool removeAdshasReceipt = false;

    void Awake() override;
    void OnEnable() override;

    void Coins100() { BuyProductID(coins_100); }
    void Coins220() { BuyProductID(coins_220); }
    void Coins450() { BuyProductID(coins_450); }
    void RemoveAds();
    void InitializePurchasing(bool tryAgain);
    void RestorePurchases() {}
    bool IsInitialized() const { return true; }

    void BuyProductID(std::string_view productId);
    // Grants a product whose video was watched.
    void ProcessPurchase(std::string_view productId);
    void ShowError(std::string_view message, bool tryAgain);

  private:
    void Show(std::string_view path, bool shown);
    void BindButtons();
    bool bound_ = false;
};

}  // namespace lh
