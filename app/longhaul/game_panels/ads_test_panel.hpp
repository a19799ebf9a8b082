#pragma once

namespace lh::app {

// The advertising bridge's test panel (the game's TvDemoAds), one ImGui button per operation,
// inside the developer overlay.
void DrawAdsTestPanel();

}  // namespace lh::app
