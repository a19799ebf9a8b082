/*
 * Translates game moments and reward requests into TvAdsManager calls with the matching ad id.
 * Without a manager instance, the interstitial and native requests do nothing. A reward by tag
 * prefers the scene's RewardedAdsManager and otherwise asks for the video directly, paying through
 * GrantReward.
 */
#include "game/ads/ads_api.hpp"

#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "game/ads/reward_grants.hpp"
#include "game/ads/rewarded_ads_manager.hpp"
#include "game/ads/tv_ads_manager.hpp"

namespace lh {
namespace {
constexpr std::string_view kRiskInterstitial = "inter_risk";
constexpr std::string_view kDeliveryInterstitial = "inter_aab";

void Interstitial(std::string_view configId) {
    if (TvAdsManager* ads = TvAdsManager::Instance()) ads->ShowInterstitial(configId, nullptr);
}
}  // namespace

void Ads::OnStartPanelShown() {
    if (TvAdsManager* ads = TvAdsManager::Instance())
        ads->ShowNative(TvAdsManager::kNative, nullptr);
}
void Ads::OnStartPanelHidden() {
    if (TvAdsManager* ads = TvAdsManager::Instance()) ads->HideNative();
}
void Ads::OnPlayPressed() { Interstitial(kRiskInterstitial); }
void Ads::OnJobListRefreshed() { Interstitial(kRiskInterstitial); }
void Ads::OnDeliveryPanelShown() { Interstitial(kDeliveryInterstitial); }
void Ads::OnTrailerBought() { Interstitial(kRiskInterstitial); }
void Ads::OnMenuTabSelected() {
    if (TvAdsManager* ads = TvAdsManager::Instance()) {
        // Tag 1 here and tag 2 for the settings controls keep the two counts apart; with a shared
        // tag, each would advance the other's cycle.
        ads->ShowInterstitial(1, 3, TvAdsManager::kInterstitial);
    }
}
void Ads::OnSettingsControlChanged() {
    if (TvAdsManager* ads = TvAdsManager::Instance())
        ads->ShowInterstitial(2, 3, kRiskInterstitial);
}

void Ads::ShowRewardFor(std::string_view tag) {
    if (RewardedAdsManager* manager = RewardedAdsManager::Find()) {
        // ShowAd takes no argument, so the tag has to be on the manager before the call.
        manager->type = std::string(tag);
        manager->ShowAd();
        return;
    }
    // A scene without the manager still pays out, as long as the grant's provider is there.
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    // The closure owns a copy of the tag, because the caller's string_view may no longer be valid
    // when the video ends.
    ads->ShowReward(
        [tag = std::string(tag)](bool watched) {
            if (watched) GrantReward(tag);
        },
        [] { Log::Info("User skip"); }, TvAdsManager::kReward);
}

void Ads::ShowReward(const Tracked* requester, std::function<void(bool)> done,
                     std::function<void()> skipped) {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    ads->ShowReward(std::move(done), std::move(skipped), TvAdsManager::kReward, requester);
}

void Ads::CheckRewardEnable(const Tracked* requester, std::function<void(bool)> answer) {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    ads->CheckRewardEnable(
        [answer = std::move(answer)](bool enabled) {
            // Recorded before the caller's answer runs, so code inside that answer already reads
            // the new value from IsRewardEnable. An empty answer is allowed and just refreshes the
            // record.
            TvAdsManager::IsRewardEnable = enabled;
            if (answer) answer(enabled);
        },
        requester);
}

bool Ads::IsRewardEnable() { return TvAdsManager::IsRewardEnable; }

}  // namespace lh
