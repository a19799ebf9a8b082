#pragma once
#include "engine/core/component.hpp"
#include "game/common/links.hpp"

namespace lh {

// The driving scene's older interstitial holder on "Assets/Ads/Interstitial". The map-section
// loader and the delivery panel still address it while ads are on; it asks for no ad (the
// game's interstitials go through the bridge at their moments).
class InterstitialAdManager : public Component, public InterstitialAdLink {
  public:
    void MapLoaded() override {}
    void ShowAd(bool /*showLoading*/) override {}
};

// The older banner holder on "Assets/Ads/Banner": the game shows no banner. Its timer ticks
// once a second from the scene's start and ends itself after 30 seconds.
class BannerAd : public Component {
  public:
    void Start() override;
    float elapsed() const { return elapsed_; }
    bool running() const { return running_; }

  private:
    Coroutine Tick();
    float elapsed_ = 0;
    bool running_ = false;
};

}  // namespace lh
