#include "game/ads/tv_ads_loop.hpp"

#include "engine/core/game_object.hpp"
#include "engine/store/store.hpp"
#include "game/ads/tv_ads_manager.hpp"

namespace lh {

void TvAdsLoopV3::Awake() { gameObject().dontDestroyOnLoad = true; }

void TvAdsLoopV3::Start() { StartCoroutine(Loop()); }

void TvAdsLoopV3::Apply() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    // Ads removed by the shop (`member` false) stay removed whatever this says: the bridge
    // drops those requests itself, so the rewarded videos go on.
    ads->SetAdCanShow(Store::Instance().GetInt("removeads", 0) != 1);
}

Coroutine TvAdsLoopV3::Loop() {
    co_await WaitForSeconds{1};
    while (true) {
        Apply();
        co_await WaitForSeconds{5};
    }
}

}  // namespace lh
