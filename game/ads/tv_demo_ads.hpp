#pragma once
#include <memory>
#include <string>

#include "engine/core/component.hpp"

namespace lh {

class AdCallback;

// The developer's test panel for the advertising bridge: one operation per button, with
// toasts and debug lines for feedback. Not in the player's way: only the developer overlay
// reaches it.
class TvDemoAds : public Component {
  public:
    static inline bool isRemoveAds = false;
    static inline bool isAdsCanShow = true;
    static constexpr const char* kRewardTag = "reward-1";
    static constexpr int kWatchesPerReward = 3;

    // The placement ShowAdFromText asks for when there is no "Canvas/InputField".
    std::string adText = "REWARD_01";

    void ShowRewardWithAction();
    void ShowRewardedInterstitialWithAction();
    void ShowRewardWithCount();
    void ShowReward();
    void ShowAdFromText();
    void CheckAdEnable();
    void ShowInterstitial();
    void ShowNative();
    void ShowNativeRandom();
    void ShowBannerTop();
    void ShowBannerCenter();
    void ShowBannerBottom();
    void ShowNativeCantClose();
    void ShowNativeFullMask();
    void removeAds();

  private:
    std::shared_ptr<AdCallback> ToastingCallback(bool everySlot) const;
};

}  // namespace lh
