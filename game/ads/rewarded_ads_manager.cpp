/*
 * Connects a reward tag to a rewarded video: the request goes to the ads bridge, and a watched
 * video comes back as a call to `GrantReward` with the tag. The two ways to ask differ only in
 * what happens when no video can be shown.
 */
#include "game/ads/rewarded_ads_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/ads/reward_grants.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"

namespace lh {

RewardedAdsManager* RewardedAdsManager::Find() {
    if (auto* own = ComponentAtPath<RewardedAdsManager>(scene_paths::kRewardedVideoAds)) return own;
    Scene* scene = Scene::Active();
    return scene ? scene->FindObjectOfType<RewardedAdsManager>(true) : nullptr;
}

void RewardedAdsManager::ShowAd() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    // With `this` as the requester, neither callback runs once this manager is gone.
    ads->ShowReward(
        [tag = type](bool watched) {
            if (watched) GrantReward(tag);
        },
        [] { Log::Info("User skip"); }, TvAdsManager::kReward, this);
}

void RewardedAdsManager::RewardUser() { GrantReward(type); }

void RewardedAdsManager::ShowRewardedVideo(std::string_view tag,
                                           std::function<void()> onUnavailable) {
    // The tag stays in the field, so a later `ShowAd` or `RewardUser` uses it too.
    type = std::string(tag);
    TvAdsManager* ads = TvAdsManager::Instance();
    // Here the caller is answered inside this call; through the bridge it is answered in a later
    // frame.
    if (!ads) {
        if (onUnavailable) onUnavailable();
        return;
    }
    ads->ShowReward(
        [tag = type, onUnavailable = std::move(onUnavailable)](bool watched) {
            if (watched) {
                GrantReward(tag);
            } else if (onUnavailable) {
                onUnavailable();
            }
        },
        [] { Log::Info("User skip"); }, TvAdsManager::kReward, this);
}

}  // namespace lh
