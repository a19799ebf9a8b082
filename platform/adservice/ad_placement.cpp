/*
 * Derives the kind of ad from words found anywhere in a placement id, after lowering ASCII letters
 * in a copy.
 */
#include "platform/adservice/ad_placement.hpp"

#include <string>

namespace lh {

AdKind AdKindOf(std::string_view configId) {
    std::string id(configId);
    for (char& c : id) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    auto has = [&id](std::string_view word) { return id.find(word) != std::string::npos; };
    // Tested before either word alone: "Reward_Inter_1" would otherwise come out as plain
    // Rewarded.
    if (has("reward") && has("inter")) return AdKind::RewardedInterstitial;
    if (has("reward")) return AdKind::Rewarded;
    if (has("inter")) return AdKind::Interstitial;
    if (has("banner")) return AdKind::Banner;
    if (has("native")) return AdKind::Native;
    if (has("floaticon")) return AdKind::FloatIcon;
    return AdKind::Unknown;
}

}  // namespace lh
