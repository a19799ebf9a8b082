/*
 * Runs the banner's timer as a coroutine that adds one per one-second wait.
 */
#include "game/ads/interstitial_ad_manager.hpp"

namespace lh {

void BannerAd::Start() { StartCoroutine(Tick()); }

Coroutine BannerAd::Tick() {
    running_ = true;
    while (elapsed_ < 30) {
        co_await WaitForSeconds{1};
        elapsed_ += 1;
    }
    running_ = false;
}

}  // namespace lh
