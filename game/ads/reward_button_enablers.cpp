/*
 * Switches reward buttons on or off according to whether a rewarded video is available, asking
 * TvAdsManager when they are enabled.
 */
#include "game/ads/reward_button_enablers.hpp"

#include "engine/core/game_object.hpp"
#include "game/ads/tv_ads_manager.hpp"

namespace lh {

void TvAdsCheckRewardEnable::OnEnable() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    const unsigned query = ++query_;
    ads->CheckRewardEnable(
        [this, query](bool enabled) {
            TvAdsManager::IsRewardEnable = enabled;
            // If the object was enabled twice, answer 1 no longer matches query 2 and cannot hide
            // it; the availability is still recorded.
            if (query == query_ && !enabled) gameObject().SetActive(false);
        },
        this);
}

void TvAdsOnOffController::OnEnable() {
    // After the first answer, later enables reuse the stored result without another request.
    if (AdStateCheck) {
        gameObject().SetActive(AdEnable);
        return;
    }
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    ads->CheckRewardEnable(
        [this](bool enabled) {
            AdStateCheck = true;
            AdEnable = enabled;
            gameObject().SetActive(enabled);
        },
        this);
}

}  // namespace lh
