#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "game/common/links.hpp"

namespace lh {

// The rewarded video of the driving scene, on "Assets/Ads/RewardedVideo". A screen sets `type`
// to the reward tag and calls ShowAd; each request keeps the tag it was made with, so two
// videos asked for one after the other grant one reward each.
class RewardedAdsManager : public Component, public RewardedVideoLink {
  public:
    std::string type;             // the tag of the next request; never cleared
    std::string AndroidAdUnitID;  // configuration only, sent nowhere
    std::string IosAdUnitID;

    // The first manager of the active scene, hidden ones included.
    static RewardedAdsManager* Find();

    void ShowAd();
    // Grants by the current `type`.
    void RewardUser();
    // The same video for a screen that says so when none could be shown.
    void ShowRewardedVideo(std::string_view tag, std::function<void()> onUnavailable) override;
};

}  // namespace lh
