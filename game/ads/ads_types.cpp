#include "game/ads/ads_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/ads/rewarded_ads_manager.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/ads/tv_event_manager.hpp"

namespace lh {

void RegisterAdsTypes(ComponentRegistry& registry) {
    registry.Add<TvAdsManager>("TvAdsManager").Field("isAdCanShow", &TvAdsManager::isAdCanShow);
    registry.Add<TvEventManager>("TvEventManager");
    registry.Add<RewardedAdsManager>("RewardedAdsManager")
        .Field("type", &RewardedAdsManager::type)
        .Field("AndroidAdUnitID", &RewardedAdsManager::AndroidAdUnitID)
        .Field("IosAdUnitID", &RewardedAdsManager::IosAdUnitID);
}

}  // namespace lh
