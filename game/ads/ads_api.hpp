#pragma once
// What the rest of the game asks of the advertising bridge, without its internals. Stand-alone:
// the standard library only.
//
// Every answer runs on the main thread, in a frame after the service gave it, at most once per
// request, and never once its `requester` (a component or object; may be null) is gone. With
// no ad service, or one that fails, the answer is "no ad": false.
#include <functional>
#include <string_view>

namespace lh {

class Tracked;

struct Ads {
    // ---- the moments the game asks for an interstitial or native ad ----
    // The start screen's button panel is shown / hidden.
    static void OnStartPanelShown();
    static void OnStartPanelHidden();
    // Play was pressed and the driving scene is loading.
    static void OnPlayPressed();
    // The job list was refreshed (at the end of the refresh).
    static void OnJobListRefreshed();
    // The delivery-complete panel is shown.
    static void OnDeliveryPanelShown();
    // A trailer purchase goes through, before the money is taken.
    static void OnTrailerBought();
    // A tab of the in-game menu was selected (the automatic first one included): every third.
    static void OnMenuTabSelected();
    // A settings control was handled: every third.
    static void OnSettingsControlChanged();

    // ---- rewarded videos ----
    // The video that pays for one extra, by reward tag: "Rescue", "Repair", "Gas",
    // "GasService", "RepairService", "GetJob" or "Double". Watched to the end, that tag's
    // grant runs once; failed or skipped, nothing changes.
    static void ShowRewardFor(std::string_view tag);
    // A video with the caller's own result: done(true) watched, done(false) failed,
    // skipped() when the player left it.
    static void ShowReward(const Tracked* requester, std::function<void(bool)> done,
                           std::function<void()> skipped = {});
    // Whether a rewarded video can be shown now; also recorded for IsRewardEnable.
    static void CheckRewardEnable(const Tracked* requester, std::function<void(bool)> answer);
    // The last availability answer recorded (true until one says otherwise).
    static bool IsRewardEnable();
};

}  // namespace lh
