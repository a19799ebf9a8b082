#pragma once

namespace lh {

// Registers the ad bridge as the AdsLink of game/common/links.hpp, so that the menus reach its
// counting pacer without knowing it; the bridge is made on first use, as for every caller.
void RegisterAdsLink();

}  // namespace lh
