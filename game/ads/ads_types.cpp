#include "game/ads/ads_types.hpp"

#include "engine/assets/registry.hpp"

namespace lh {

void RegisterAdsTypes(ComponentRegistry& registry) { (void)registry; }

}  // namespace lh
