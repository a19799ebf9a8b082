#pragma once
#include <string_view>

namespace lh {

enum class AdKind {
    Rewarded,
    RewardedInterstitial,
    Interstitial,
    Banner,
    Native,
    FloatIcon,
    Unknown
};

// The kind of ad a placement id asks for, read from its name ("REWARD_01", "inter_risk",
// "banner_bottom"...), in any letter case.
AdKind AdKindOf(std::string_view configId);
// Rewarded videos and interstitials take the whole screen until the player is done.
inline bool IsFullScreen(AdKind k) {
    return k == AdKind::Rewarded || k == AdKind::RewardedInterstitial || k == AdKind::Interstitial;
}
inline bool IsRewarded(AdKind k) {
    return k == AdKind::Rewarded || k == AdKind::RewardedInterstitial;
}

}  // namespace lh
