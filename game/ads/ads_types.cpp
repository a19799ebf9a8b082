/*
 * Registers the advertising and shop components under their text names, together with the members
 * that can be authored, and installs the ad bridge accessor on the way.
 */
#include "game/ads/ads_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/ads/ad_bridge_link.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "game/ads/profile_rewards.hpp"
#include "game/ads/purchaser.hpp"
#include "game/ads/reward_button_enablers.hpp"
#include "game/ads/rewarded_ads_manager.hpp"
#include "game/ads/shop_entrance.hpp"
#include "game/ads/tv_ads_loop.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/ads/tv_demo_ads.hpp"
#include "game/ads/tv_event_manager.hpp"

namespace lh {

void RegisterAdsTypes(ComponentRegistry& registry) {
    RegisterAdBridgeAccessor();
    // The strings are independent of the C++ identifiers: renaming a member leaves its registered
    // name unchanged, while changing a string breaks data that uses the old one.
    registry.Add<TvAdsManager>("TvAdsManager").Field("isAdCanShow", &TvAdsManager::isAdCanShow);
    registry.Add<TvEventManager>("TvEventManager");
    registry.Add<TvAdsLoopV3>("TvAdsLoopV3");
    registry.Add<TvDemoAds>("TvDemoAds").Field("adText", &TvDemoAds::adText);
    registry.Add<RewardedAdsManager>("RewardedAdsManager")
        .Field("type", &RewardedAdsManager::type)
        .Field("AndroidAdUnitID", &RewardedAdsManager::AndroidAdUnitID)
        .Field("IosAdUnitID", &RewardedAdsManager::IosAdUnitID);
    // The types from here on expose no fields; what they hold is set at run time, as Purchaser
    // does with its receipt flag in Awake.
    registry.Add<Purchaser>("Purchaser");
    registry.Add<ProfileRewards>("ProfileRewards");
    registry.Add<ShopEntrance>("ShopEntrance");
    registry.Add<TvAdsCheckRewardEnable>("TvAdsCheckRewardEnable");
    registry.Add<TvAdsOnOffController>("TvAdsOnOffController");
    registry.Add<InterstitialAdManager>("InterstitialAdManager");
    registry.Add<BannerAd>("BannerAd");
}

}  // namespace lh
