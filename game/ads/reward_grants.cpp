/*
 * Turns a reward tag into one call on the matching grant interface. `GrantReward` wraps `Grant`,
 * which compares the tag with fixed strings, finds the provider in the scene at the moment of the
 * call and tells whether there was one. Nothing is kept between calls.
 */
#include "game/ads/reward_grants.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"

namespace lh {
namespace {

// The provider on its usual object, else wherever the scene has it.
template <class Link>
Link* FindGrant(std::string_view path) {
    if (Link* link = FindLinkOn<Link>(FindIncludingHidden(path))) return link;
    return FindLinkInScene<Link>();
}

// The result says only that a provider was found and called, not what the provider then did.
bool Grant(std::string_view type) {
    if (type == "Rescue") {
        auto* link = FindGrant<RescueRewardLink>(scene_paths::kRescueMenu);
        if (link) link->RescueFromAd();
        return link != nullptr;
    }
    // Four tags share one provider, which gets the tag itself to tell them apart.
    if (type == "Repair" || type == "Gas" || type == "GasService" || type == "RepairService") {
        auto* link = FindLinkInScene<ServiceRewardLink>();
        if (link) link->GrantService(type);
        return link != nullptr;
    }
    if (type == "GetJob") {
        auto* link = FindGrant<JobRewardLink>(scene_paths::kNavigationTab);
        if (link) link->GetJobFromAd();
        return link != nullptr;
    }
    if (type == "Double") {
        auto* link = FindGrant<PayoutRewardLink>(scene_paths::kJobDone);
        if (link) link->DoubleReward();
        return link != nullptr;
    }
    return false;
}

}  // namespace

void GrantReward(std::string_view type) {
    // An exception from a provider ends here, so the code that delivers the ad's answer carries
    // on.
    try {
        if (!Grant(type)) Log::Info("No grant for the reward \"" + std::string(type) + "\"");
    } catch (const std::exception& e) {
        Log::Error("The reward \"" + std::string(type) + "\" failed: " + e.what());
    } catch (...) {
        Log::Error("The reward \"" + std::string(type) + "\" failed");
    }
}

}  // namespace lh
