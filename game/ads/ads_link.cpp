/*
 * Forwards the menus' counted interstitial requests to TvAdsManager, looking the manager up on
 * each call instead of keeping a pointer.
 */
#include "game/ads/ads_link.hpp"

#include "game/ads/tv_ads_manager.hpp"
#include "game/common/links.hpp"

namespace lh {
namespace {

class TvAdsLink final : public AdsLink {
  public:
    void ShowInterstitial(int countTag, int showCount, std::string_view configId) override {
        if (TvAdsManager* ads = TvAdsManager::Instance()) {
            ads->ShowInterstitial(countTag, showCount, configId);
        }
    }
};

}  // namespace

void RegisterAdsLink() {
    // Static because SetAdsLink receives only its address.
    static TvAdsLink link;
    SetAdsLink(&link);
}

}  // namespace lh
