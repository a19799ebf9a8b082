/*
 * Adapts the AdBridgeLink interface to the advertising code, so callers holding only that
 * interface can request ads. Interstitials go to TvAdsManager and are dropped when it has no
 * instance; native ads go through Ads.
 */
#include "game/ads/ad_bridge_link.hpp"

#include "game/ads/ads_api.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/common/links.hpp"

namespace lh {
namespace {

class AdBridge final : public AdBridgeLink {
  public:
    void ShowInterstitial(std::string_view placement) override {
        if (TvAdsManager* ads = TvAdsManager::Instance()) ads->ShowInterstitial(placement, nullptr);
    }
    void ShowNative() override { Ads::OnStartPanelShown(); }
    void HideNative() override { Ads::OnStartPanelHidden(); }
    void ShowCountedInterstitial(int countTag, int showCount, std::string_view configId) override {
        if (TvAdsManager* ads = TvAdsManager::Instance())
            ads->ShowInterstitial(countTag, showCount, configId);
    }
};

// The static is built on the first call and is never replaced, so callers borrow the pointer and
// must not delete it.
AdBridgeLink* Bridge() {
    static AdBridge bridge;
    return &bridge;
}

}  // namespace

void RegisterAdBridgeAccessor() { SetAdBridgeAccessor(Bridge); }

}  // namespace lh
