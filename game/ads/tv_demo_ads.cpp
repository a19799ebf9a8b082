/*
 * Test operations for the ads bridge, each of which makes one request and does nothing if there is
 * no bridge. Rewarded requests made with plain functions get their answers on the main thread
 * through the bridge. Those made with a `ToastingCallback` hand their slots over directly, so
 * these queue their own toasts.
 */
#include "game/ads/tv_demo_ads.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/input_field.hpp"
#include "game/ads/ad_callback.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/ads/tv_event_manager.hpp"
#include "game/ads/tv_utils.hpp"
#include "game/common/scene_lookup.hpp"

namespace lh {
namespace {

constexpr const char* kGranted = "发放奖励!";

// A plain function pointer, so only lambdas without captures can be passed; they get the bridge as
// an argument.
void Ask(void (*request)(TvAdsManager&)) {
    if (TvAdsManager* ads = TvAdsManager::Instance()) request(*ads);
}

// The toast goes up on the main thread, as every answer of the bridge does.
void ToastLater(std::string text) {
    TvEventManager::QueueRunMainThread([text = std::move(text)] { TvUtils::MakeToast(text); });
}

}  // namespace

// With `everySlot` false only complete, error and skip are filled; with true all eight slots are.
// No slot settles the request, so each event that fires gives its own toast.
std::shared_ptr<AdCallback> TvDemoAds::ToastingCallback(bool everySlot) const {
    auto cb = std::make_shared<AdCallback>();
    cb->OnAdComplete = [everySlot] { ToastLater(everySlot ? "完成或可领取奖励" : kGranted); };
    cb->OnAdError = [](int code) { ToastLater("异常：code=" + std::to_string(code)); };
    cb->OnAdSkip = [] { ToastLater("跳过"); };
    if (!everySlot) return cb;
    cb->OnAdDismissed = [] { ToastLater("关闭"); };
    cb->OnAdLoaded = [] { ToastLater("加载显示"); };
    cb->OnAdPresent = [] { ToastLater("正在播放"); };
    cb->OnAdClick = [] { ToastLater("被点击"); };
    cb->OnAdOpen = [] { ToastLater("被打开，开始播放"); };
    return cb;
}

void TvDemoAds::ShowRewardWithAction() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    // The bridge already calls this on the main thread, so the toast needs no further queueing.
    ads->ShowReward(
        [](bool ok) {
            if (ok) TvUtils::MakeToast(kGranted);
        },
        [] { Log::Info("User skip"); }, TvAdsManager::kReward, this);
}

void TvDemoAds::ShowRewardedInterstitialWithAction() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    // The skip callback is empty, and the bridge tests it before calling, so leaving the video
    // leads only to a log line.
    ads->ShowRewardedInterstitial(
        [](bool ok) {
            if (ok) TvUtils::MakeToast(kGranted);
        },
        {}, TvAdsManager::kRewardedInterstitial, this);
}

void TvDemoAds::ShowRewardWithCount() {
    TvAdsManager* ads = TvAdsManager::Instance();
    if (!ads) return;
    ads->ShowReward(
        [](bool ok) {
            if (!ok) {
                TvUtils::MakeToast("No ADs, please try again later!");
                return;
            }
            const std::string key = std::string("tovel_reward_times_") + kRewardTag;
            // The count lives in the store and is not reset after a reward; the remainder below
            // does the cycling.
            const int32_t count = Store::Instance().GetInt(key, 0) + 1;
            Store::Instance().SetInt(key, count);
            // With 3 watches per reward, counts 1 and 2 log that 2 and then 1 are still needed,
            // count 3 grants, and count 4 starts again with 2 to go.
            if (count % kWatchesPerReward == 0) {
                TvUtils::MakeToast(kGranted);
            } else {
                Log::Info("还需看" + std::to_string(kWatchesPerReward - count % kWatchesPerReward) +
                          "次!");
            }
        },
        [] { Log::Info("User skip"); }, TvAdsManager::kReward, this);
}

void TvDemoAds::ShowReward() {
    if (TvAdsManager* ads = TvAdsManager::Instance()) ads->ShowReward(ToastingCallback(false));
}

void TvDemoAds::ShowAdFromText() {
    std::string id = adText;
    // The field's text replaces `adText` whenever the field exists, whatever it holds.
    if (auto* field = ComponentAtPath<InputField>("Canvas/InputField")) id = field->text();
    if (TvAdsManager* ads = TvAdsManager::Instance()) ads->ShowAd(id, ToastingCallback(true));
}

void TvDemoAds::CheckAdEnable() {
    // No callback is given, so the answer shows only in the log.
    if (TvAdsManager* ads = TvAdsManager::Instance()) ads->CheckRewardEnable(nullptr, this);
}

// The overloads with a single callback skip the counting pacer and the time gate, so each press
// makes a request.
void TvDemoAds::ShowInterstitial() {
    Ask([](TvAdsManager& a) { a.ShowInterstitial(nullptr); });
}
void TvDemoAds::ShowNative() {
    Ask([](TvAdsManager& a) { a.ShowNative(nullptr); });
}
void TvDemoAds::ShowNativeRandom() {
    Ask([](TvAdsManager& a) { a.ShowNative(nullptr); });
}
void TvDemoAds::ShowBannerTop() {
    Ask([](TvAdsManager& a) { a.ShowBanner(nullptr); });
}
// This and the next operations pass their placement ids as literals, without a callback.
void TvDemoAds::ShowBannerCenter() {
    Ask([](TvAdsManager& a) { a.ShowAd("banner_center"); });
}
void TvDemoAds::ShowBannerBottom() {
    Ask([](TvAdsManager& a) { a.ShowAd("banner_bottom"); });
}
void TvDemoAds::ShowNativeCantClose() {
    Ask([](TvAdsManager& a) { a.ShowAd("native_cant_close"); });
}
void TvDemoAds::ShowNativeFullMask() {
    Ask([](TvAdsManager& a) { a.ShowAd("native_full_mask"); });
}

// Switches off the service's permission only; `Prefs::member`, which records the purchase, is not
// changed.
void TvDemoAds::removeAds() {
    isRemoveAds = true;
    Ask([](TvAdsManager& a) { a.SetAdCanShow(false); });
}

}  // namespace lh
