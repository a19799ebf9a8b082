#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "game/ads/ad_callback.hpp"
#include "game/ads/ad_service.hpp"

namespace lh {

// The one bridge to the advertising service, on "TovelAdsManager", which survives scene
// loads. It forwards requests, turns the service's answers into main-thread calls and keeps
// three pacing rules: the counting pacer, the native time gate and the permission flag.
//
// Every answer to a caller runs on the main thread in a frame after the service gave it, at
// most once per request (the first of complete, error and skip wins), and not at all once
// the `requester` it was made for is gone. A missing or failing service answers "no ad".
// Once ads are removed (`Prefs::member` false) interstitial, native, banner and icon requests
// are dropped; rewarded videos go on.
class TvAdsManager : public Component {
  public:
    // Placement ids.
    static constexpr std::string_view kReward = "REWARD_01";
    static constexpr std::string_view kInterstitial = "INTERSTITIAL_01";
    static constexpr std::string_view kNative = "NATIVE_01";
    static constexpr std::string_view kBanner = "BANNER_01";
    static constexpr std::string_view kFloatIcon = "FLOATICON_01";
    static constexpr std::string_view kRewardedInterstitial = "REWARDED_INTERSTITIAL_01";
    // Error code handed to callers when there is no service to ask.
    static constexpr int kNoService = -1;

    // The singleton, created on first access in the active scene; null without a scene.
    static TvAdsManager* Instance();

    bool isAdCanShow = true;
    static inline bool IsRewardEnable = true;
    static inline int64_t InterAdCount = 0;
    static inline int64_t nativeAdCount = 0;
    static inline double nativeShowTime = 0;  // real seconds since start; 0 = never

    // The counters, the gate and the availability flag as at launch; queued answers dropped.
    static void ResetRunState();

    void Awake() override;

    void ShowAd(std::string_view configId, std::shared_ptr<AdCallback> callback = nullptr);
    void HideAd(std::string_view configId);
    void CheckAdEnable(std::string_view configId, std::function<void(bool)> callback,
                       const Tracked* requester = nullptr);
    void CheckRewardEnable(std::function<void(bool)> callback, const Tracked* requester = nullptr);
    void SetAdCanShow(bool canShow);
    void RemoveAds() { SetAdCanShow(false); }

    // A rewarded video: `callback(true)` when watched to the end, `callback(false)` when it
    // failed, `skipCallback()` when the player left it.
    void ShowReward(std::function<void(bool)> callback, std::function<void()> skipCallback,
                    std::string_view configId, const Tracked* requester = nullptr);
    void ShowRewardedInterstitial(std::function<void(bool)> callback,
                                  std::function<void()> skipCallback, std::string_view configId,
                                  const Tracked* requester = nullptr) {
        ShowReward(std::move(callback), std::move(skipCallback), configId, requester);
    }

    // Shorthands for the placements.
    void ShowReward(std::shared_ptr<AdCallback> cb) { ShowAd(kReward, std::move(cb)); }
    void ShowInterstitial(std::shared_ptr<AdCallback> cb) { ShowAd(kInterstitial, std::move(cb)); }
    void ShowNative(std::shared_ptr<AdCallback> cb) { ShowAd(kNative, std::move(cb)); }
    void ShowBanner(std::shared_ptr<AdCallback> cb) { ShowAd(kBanner, std::move(cb)); }
    void ShowFloatIcon(std::shared_ptr<AdCallback> cb) { ShowAd(kFloatIcon, std::move(cb)); }
    void ShowInterstitial(std::string_view configId, std::shared_ptr<AdCallback> cb) {
        ShowAd(configId, std::move(cb));
    }
    void ShowNative(std::string_view configId, std::shared_ptr<AdCallback> cb) {
        ShowAd(configId, std::move(cb));
    }
    void ShowBanner(std::string_view configId, std::shared_ptr<AdCallback> cb) {
        ShowAd(configId, std::move(cb));
    }
    void HideInterstitial() { HideAd(kInterstitial); }
    void HideNative() { HideAd(kNative); }
    void HideBanner() { HideAd(kBanner); }

    // Counting pacer: only every `showCount`-th request of `countTag` reaches the service.
    void ShowInterstitial(int countTag, int showCount, std::string_view configId);
    void ShowNative(int countTag, int showCount, std::string_view configId);
    // Time gate: the first request starts the clock, later ones show once `interval` real
    // seconds have passed since the last one shown.
    void ShowNative(float interval, std::shared_ptr<AdCallback> cb);

  private:
    AdService* Service();
    // Hands "no ad" to a request that never reached a service.
    static void AnswerNoAd(const std::shared_ptr<AdCallback>& callback);

    std::shared_ptr<AdService> adHelper;
};

}  // namespace lh
