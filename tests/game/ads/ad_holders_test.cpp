/*
 * Checks the ad components that sit on scene objects: the loop that sends the ad permission, the
 * banner timer and the test panel. A test adds one component to an empty object, moves time on
 * with Step and reads what reached the scripted service, the store or the toast queue. An answer
 * from the service needs two steps to take effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/store.hpp"
#include "game/ads/ads_api.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "game/ads/tv_ads_loop.hpp"
#include "game/ads/tv_demo_ads.hpp"
#include "platform/adservice/toast_queue.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace lh::test {
namespace {

TEST_F(AdsFixture, TheRemoveAdsLoopFollowsItsKeyFromOneSecondOnEveryFive) {
    auto* loop = Make("Loop")->AddComponent<TvAdsLoopV3>();
    EXPECT_TRUE(loop->gameObject().dontDestroyOnLoad);
    Step(0.01f);  // it starts
    Step(0.9f);
    EXPECT_TRUE(service->canShowCalls.empty());
    Step(0.2f);
    EXPECT_EQ(service->canShowCalls, std::vector<bool>{true});
    Store::Instance().SetInt("removeads", 1);
    // The first call came within 1.11 s of steps. These 4 s make 5.11, so nothing is due yet; the
    // next 1.1 s make 6.21, and that call reads the changed key, where 1 sends false.
    Step(4.0f);
    EXPECT_EQ(service->canShowCalls.size(), 1u);
    Step(1.1f);
    EXPECT_EQ(service->canShowCalls, (std::vector<bool>{true, false}));
}

TEST_F(AdsFixture, AdsRemovedInTheShopStayRemovedWhateverTheLoopSwitches) {
    Prefs::SetMember(false);
    TvAdsLoopV3::Apply();
    EXPECT_EQ(service->canShowCalls, std::vector<bool>{true});
    // The key is unset, so Apply sent true, yet SetMember(false) alone still holds the ad back.
    Ads::OnDeliveryPanelShown();
    EXPECT_TRUE(service->shown.empty());
}

TEST_F(AdsFixture, TheBannerHolderTicksForThirtySecondsAndStops) {
    auto* banner = Make("Banner")->AddComponent<BannerAd>();
    Step(1.0f / 60);
    EXPECT_TRUE(banner->running());
    for (int i = 0; i < 29; ++i) Step(1.0f);
    EXPECT_TRUE(banner->running());
    // These two steps bring the total past 31 s, yet elapsed must stay at exactly 30.
    Step(1.0f);
    Step(1.0f);
    EXPECT_FALSE(banner->running());
    EXPECT_FLOAT_EQ(banner->elapsed(), 30);
    EXPECT_TRUE(service->shown.empty());
}

TEST_F(AdsFixture, TheTestPanelCountsWatchesPerRewardUnderItsStoreKey) {
    auto* demo = Make("Demo")->AddComponent<TvDemoAds>();
    ToastQueue::Global().Clear();
    for (int i = 0; i < 3; ++i) {
        demo->ShowRewardWithCount();
        service->Last().complete();
        Step();
        Step();
    }
    EXPECT_EQ(Store::Instance().GetInt("tovel_reward_times_reward-1", 0), 3);
    Toast toast;
    ASSERT_TRUE(ToastQueue::Global().Pop(toast));
    EXPECT_EQ(toast.text, "发放奖励!");  // on the third watch only
    EXPECT_FALSE(ToastQueue::Global().Pop(toast));

    demo->ShowRewardWithCount();
    service->Last().error(1);
    Step();
    Step();
    ASSERT_TRUE(ToastQueue::Global().Pop(toast));
    EXPECT_EQ(toast.text, "No ADs, please try again later!");
}

}  // namespace
}  // namespace lh::test
