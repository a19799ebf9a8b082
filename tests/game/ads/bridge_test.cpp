/*
 * Tests the advertising bridge from the game's calls down to the service and back. Requests go in
 * through TvAdsManager or the Ads functions, the scripted service keeps them, and the tests fire
 * the kept callbacks by hand. Answers come back through the main-thread queue of TvEventManager,
 * which is why checks follow a few Step calls and not the callback itself. The pacing counters
 * belong to the class and not to an object, so each test relies on the fixture resetting them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "game/ads/ad_callback.hpp"
#include "game/ads/ads_api.hpp"
#include "game/ads/counting_pacer.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace lh::test {
namespace {

// Normal and error lines written while it lives (the tests run quiet otherwise).
class LogLines {
  public:
    // The sink captures this object, so it must stay in place until the destructor puts the
    // previous sink back. Quiet mode is lifted for the same span, since these tests look for lines
    // that it would hold back.
    LogLines() {
        Log::SetQuiet(false);
        previous_ =
            Log::SetSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() {
        Log::SetSink(std::move(previous_));
        Log::SetQuiet(true);
    }
    // Compares whole lines, so a change in wording, spacing or number fails the test.
    bool Has(std::string_view line) const {
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    std::vector<std::string> lines;

  private:
    Log::Sink previous_;
};

// ---- the counting pacer ----

struct PacerCase {
    std::string name;
    std::vector<std::pair<int, int>> requests;  // (tag, show count)
    std::vector<bool> shown;
    // 64 bits wide because the digit of tag 9 counts in steps of 1,000,000,000: nine requests
    // already make 9,000,000,000, more than 32 bits can hold.
    int64_t counterAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct. It has to stay in the namespace of PacerCase.
void PrintTo(const PacerCase& c, std::ostream* os) { *os << c.name; }

class PacerTest : public AdsFixture, public ::testing::WithParamInterface<PacerCase> {};

TEST_P(PacerTest, ShowsOnlyTheDueRequests) {
    const PacerCase& c = GetParam();
    std::vector<bool> shown;
    for (const auto& [tag, count] : c.requests) {
        // Whether a request was let through is read from the growth of the service's list.
        const size_t before = service->shown.size();
        ads().ShowInterstitial(tag, count, "inter_risk");
        shown.push_back(service->shown.size() > before);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(TvAdsManager::InterAdCount, c.counterAfter);
}

// All tags share one decimal counter in which tag t owns the digit worth 10^t. Two requests of tag
// 1 and one of tag 2 give 2 * 10 + 1 * 100 = 120. A request that is shown sets its own digit back
// to zero and leaves the others: in the tab case tag 2 shows on its third request and the 10 of
// tag 1 remains. A digit can't pass 9, so a count of 12 shows on the tenth request instead of
// carrying into the next tag. Tags outside 1 to 9 have no digit and are refused.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PacerTest,
    ::testing::Values(
        PacerCase{"EveryThirdOfOneTag",
                  {{1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}},
                  {false, false, true, false, false, true},
                  0},
        PacerCase{
            "InterleavedTagsKeepTheirDigits", {{1, 3}, {1, 3}, {2, 3}}, {false, false, false}, 120},
        PacerCase{"ATabChangeBetweenSettingsChangesLeavesTheirCount",
                  {{2, 3}, {1, 3}, {2, 3}, {2, 3}},
                  {false, false, false, true},
                  10},
        PacerCase{"CountOfOneShowsEvery", {{1, 1}, {1, 1}, {1, 1}}, {true, true, true}, 0},
        PacerCase{"CountOfZeroShowsEvery", {{3, 0}, {3, 0}}, {true, true}, 0},
        PacerCase{"TagZeroRefused", {{0, 1}, {0, 3}}, {false, false}, 0},
        PacerCase{"TagTenRefused", {{10, 1}}, {false}, 0},
        PacerCase{"TagNineHoldsAFullDigit",
                  {{9, 10},
                   {9, 10},
                   {9, 10},
                   {9, 10},
                   {9, 10},
                   {9, 10},
                   {9, 10},
                   {9, 10},
                   {9, 10},
                   {9, 10}},
                  {false, false, false, false, false, false, false, false, false, true},
                  0},
        PacerCase{"ACountAboveTenStaysInItsDigit",
                  {{1, 12},
                   {1, 12},
                   {1, 12},
                   {1, 12},
                   {1, 12},
                   {1, 12},
                   {1, 12},
                   {1, 12},
                   {1, 12},
                   {1, 12},
                   {2, 3}},
                  {false, false, false, false, false, false, false, false, false, true, false},
                  100}),
    [](const ::testing::TestParamInfo<PacerCase>& p) { return p.param.name; });

TEST_F(AdsFixture, PacerLineShowsTheCounterBeforeTheRequestAndRefusalOnlyItsError) {
    // Leaves the counter at 10, so the line for tag 2 below must show a total of 10 and a digit of
    // 0, although the same request then raises the total to 110. Native requests have a counter of
    // their own, which still stands at 0.
    ads().ShowInterstitial(1, 3, "INTERSTITIAL_01");
    {
        LogLines log;
        ads().ShowInterstitial(2, 3, "inter_risk");
        EXPECT_TRUE(log.Has("插屏所有统计：10  当前统计标志位：2  当前次数：0"));
        ads().ShowNative(1, 3, "NATIVE_01");
        EXPECT_TRUE(log.Has("原生所有统计：0  当前统计标志位：1  当前次数：0"));
        // Cleared so that the next check can demand the error as the only line: a refused tag must
        // not write the usual counter line as well.
        log.lines.clear();
        ads().ShowInterstitial(10, 3, "inter_risk");
        EXPECT_EQ(log.lines, std::vector<std::string>{"统计必须在1-9之间"});
    }
    EXPECT_EQ(TvAdsManager::InterAdCount, 110);
    EXPECT_EQ(TvAdsManager::nativeAdCount, 10);
}

TEST_F(AdsFixture, NativeTimeGateOpensSixtySecondsAfterTheFirstRequest) {
    auto ask = [this] {
        const size_t before = service->shown.size();
        ads().ShowNative(60.0f, nullptr);
        return service->shown.size() > before;
    };
    // The first request comes at 1 s and only starts the clock. At 31 s the gate is shut, and at
    // 61 s exactly 60 s have passed, which is enough. That showing restarts the wait, so 120 s is
    // too early and 121 s opens it again.
    Step(1.0f);
    EXPECT_FALSE(ask());  // only starts the clock
    Step(30.0f);
    EXPECT_FALSE(ask());
    Step(30.0f);
    EXPECT_TRUE(ask());
    EXPECT_EQ(service->shown.back().configId, "NATIVE_01");
    Step(59.0f);
    EXPECT_FALSE(ask());
    Step(1.0f);
    EXPECT_TRUE(ask());
}

// ---- the callback object ----

TEST(AdCallbackTest, EachServiceMethodRunsItsOwnSlotAndEmptySlotsDoNothing) {
    std::vector<std::string> calls;
    AdCallback cb;
    cb.OnAdDismissed = [&] { calls.push_back("dismissed"); };
    cb.OnAdLoaded = [&] { calls.push_back("loaded"); };
    cb.OnAdError = [&](int code) { calls.push_back("error " + std::to_string(code)); };
    cb.OnAdComplete = [&] { calls.push_back("complete"); };
    cb.OnAdPresent = [&] { calls.push_back("present"); };
    cb.OnAdClick = [&] { calls.push_back("click"); };
    cb.OnAdSkip = [&] { calls.push_back("skip"); };
    cb.OnAdOpen = [&] { calls.push_back("open"); };
    // Called through the base interface, as the service does. The slots run at once here; moving
    // an answer to the main thread is not the work of this object.
    AdServiceCallback& service = cb;
    service.dismissed();
    service.loaded();
    service.error(7);
    service.complete();
    service.present();
    service.click();
    service.skip();
    service.open();
    EXPECT_EQ(calls, (std::vector<std::string>{"dismissed", "loaded", "error 7", "complete",
                                               "present", "click", "skip", "open"}));
    // With no slot set, each of the eight calls must return quietly; an exception would fail the
    // test.
    AdCallback empty;
    AdServiceCallback& none = empty;
    none.dismissed();
    none.loaded();
    none.error(1);
    none.complete();
    none.present();
    none.click();
    none.skip();
    none.open();
}

// ---- rewarded requests ----

struct Outcome {
    std::vector<bool> results;
    // Counted apart from the results because a skip is neither a yes nor a no: the result callback
    // is not run for it.
    int skips = 0;
};

enum class Report { Complete, Error, Skip, Dismissed, Loaded, Present, Open, Click };

struct RewardCase {
    std::string name;
    std::vector<Report> reports;
    std::vector<bool> results;
    int skips;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardAnswerTest : public AdsFixture, public ::testing::WithParamInterface<RewardCase> {};

// Sends the reports of one case back to back, before any frame runs, so the bridge must settle
// which one counts without help from timing. The answer arrives in the second step; the third is
// there to catch a second answer that comes late.
TEST_P(RewardAnswerTest, FirstResultWinsOnTheMainThreadInALaterFrame) {
    Outcome out;
    ads().ShowReward([&](bool ok) { out.results.push_back(ok); }, [&] { ++out.skips; },
                     "REWARD_01");
    ASSERT_EQ(service->ShownIds(), std::vector<std::string>{"REWARD_01"});
    AdServiceCallback& cb = service->Last();
    for (Report r : GetParam().reports) {
        switch (r) {
            case Report::Complete:
                cb.complete();
                break;
            case Report::Error:
                cb.error(5);
                break;
            case Report::Skip:
                cb.skip();
                break;
            case Report::Dismissed:
                cb.dismissed();
                break;
            case Report::Loaded:
                cb.loaded();
                break;
            case Report::Present:
                cb.present();
                break;
            case Report::Open:
                cb.open();
                break;
            case Report::Click:
                cb.click();
                break;
        }
    }
    EXPECT_TRUE(out.results.empty());  // never inside the service's call
    Step();
    EXPECT_TRUE(out.results.empty());  // nor in the frame it arrived in
    Step();
    Step();
    EXPECT_EQ(out.results, GetParam().results);
    EXPECT_EQ(out.skips, GetParam().skips);
}

// Complete, Error and Skip each settle the request, and what follows is dropped: Complete then
// Error gives one true, Skip then Complete gives no result and one skip. Loaded, Open, Present,
// Click and Dismissed settle nothing. In the watched case three of them come before Complete and
// the result is still true.
INSTANTIATE_TEST_SUITE_P(
    Reports, RewardAnswerTest,
    ::testing::Values(
        RewardCase{
            "Watched",
            {Report::Loaded, Report::Open, Report::Present, Report::Complete, Report::Dismissed},
            {true},
            0},
        RewardCase{"Failed", {Report::Error}, {false}, 0},
        RewardCase{"Skipped", {Report::Open, Report::Skip, Report::Dismissed}, {}, 1},
        RewardCase{"CompleteTwiceGrantsOnce", {Report::Complete, Report::Complete}, {true}, 0},
        RewardCase{"ErrorAfterCompleteIsDropped", {Report::Complete, Report::Error}, {true}, 0},
        RewardCase{"CompleteAfterSkipIsDropped", {Report::Skip, Report::Complete}, {}, 1},
        RewardCase{"CompleteAfterErrorIsDropped", {Report::Error, Report::Complete}, {false}, 0},
        RewardCase{
            "OnlyNoticesAnswerNothing",
            {Report::Loaded, Report::Open, Report::Present, Report::Click, Report::Dismissed},
            {},
            0}),
    [](const ::testing::TestParamInfo<RewardCase>& p) { return p.param.name; });

// The last argument names the object that the answer is for. In the first half the answer is
// already queued when the screen is destroyed, so the bridge has to look at the owner when it
// delivers and not only when the report comes in. In the second half the owner goes first and the
// report follows.
TEST_F(AdsFixture, AnAnswerForARequesterThatIsGoneIsDropped) {
    GameObject* screen = Make("Screen");
    Outcome out;
    ads().ShowReward([&](bool ok) { out.results.push_back(ok); }, [&] { ++out.skips; }, "REWARD_01",
                     screen);
    service->Last().complete();
    Destroy(screen);
    Step(1.0f / 60, 3);
    EXPECT_TRUE(out.results.empty());

    GameObject* other = Make("Other");
    ads().CheckRewardEnable([&](bool ok) { out.results.push_back(ok); }, other);
    Step();
    Destroy(other);
    service->queries.back().callback->loaded();
    Step(1.0f / 60, 3);
    EXPECT_TRUE(out.results.empty());
}

TEST_F(AdsFixture, AvailabilityAnswersOnceAndAnUnsetCallbackIsSafe) {
    std::vector<bool> answers;
    ads().CheckRewardEnable([&](bool ok) { answers.push_back(ok); });
    ads().CheckAdEnable("REWARD_01", nullptr);
    ASSERT_EQ(service->queries.size(), 2u);
    EXPECT_EQ(service->queries[0].configId, "REWARD_01");
    // The first report decides, so the error after it must not add a false. The second query has
    // no callback to run, and both of its reports must pass without harm.
    service->queries[0].callback->loaded();
    service->queries[0].callback->error(1);
    service->queries[1].callback->loaded();
    service->queries[1].callback->error(1);
    Step(1.0f / 60, 3);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// ---- no service ----

enum class Broken { Missing, SourceThrows, CallsThrow };

class NoServiceTest : public AdsFixture, public ::testing::WithParamInterface<Broken> {
  protected:
    // Runs after the AdsFixture constructor, so the source set here replaces the working one. The
    // last case keeps the working source and makes the service's show and check calls throw
    // instead.
    NoServiceTest() {
        switch (GetParam()) {
            case Broken::Missing:
                SetAdServiceSource([] { return std::shared_ptr<AdService>(); });
                break;
            case Broken::SourceThrows:
                // The return type is spelled out because the body only throws; it would otherwise
                // be deduced as void and not fit the source's signature.
                SetAdServiceSource([]() -> std::shared_ptr<AdService> {
                    throw std::runtime_error("no bridge to the platform");
                });
                break;
            case Broken::CallsThrow:
                service->throws = true;
                break;
        }
    }
};

// However the service fails, the requester must get one plain false, and no exception may reach
// the game. The answer still takes the queued path, so nothing has arrived before the steps. A
// missing service is not a skip, and calls that expect no answer simply do nothing.
TEST_P(NoServiceTest, RewardedAndAvailabilityRequestsAnswerNoAd) {
    std::vector<bool> rewards, checks;
    int skips = 0;
    ads().ShowReward([&](bool ok) { rewards.push_back(ok); }, [&] { ++skips; }, "REWARD_01");
    Ads::CheckRewardEnable(nullptr, [&](bool ok) { checks.push_back(ok); });
    ads().ShowInterstitial("inter_risk", nullptr);
    ads().HideNative();
    ads().SetAdCanShow(false);
    EXPECT_TRUE(rewards.empty());
    Step(1.0f / 60, 3);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(checks, std::vector<bool>{false});
    EXPECT_EQ(skips, 0);
    EXPECT_FALSE(Ads::IsRewardEnable());
}

// The last argument turns each case into a test name, which GoogleTest requires to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Services, NoServiceTest,
                         ::testing::Values(Broken::Missing, Broken::SourceThrows,
                                           Broken::CallsThrow),
                         [](const ::testing::TestParamInfo<Broken>& p) {
                             switch (p.param) {
                                 case Broken::Missing:
                                     return std::string("Missing");
                                 case Broken::SourceThrows:
                                     return std::string("SourceThrows");
                                 case Broken::CallsThrow:
                                     return std::string("CallsThrow");
                             }
                             return std::string();
                         });

// ---- removal of ads ----

TEST_F(AdsFixture, RemovedAdsStopInterstitialNativeAndBannerButNotRewardedVideos) {
    // False is the value that means ads were removed; the purchase in the shop stores the same.
    Prefs::SetMember(false);
    Ads::OnPlayPressed();
    Ads::OnJobListRefreshed();
    Ads::OnDeliveryPanelShown();
    Ads::OnTrailerBought();
    Ads::OnStartPanelShown();
    // Three selections, because the tab placement comes only on the third. With fewer, the pacing
    // alone would keep the list empty and the check would prove nothing.
    for (int i = 0; i < 3; ++i) Ads::OnMenuTabSelected();
    ads().ShowBanner(nullptr);
    ads().ShowFloatIcon(nullptr);
    ads().ShowNative(0.0f, nullptr);
    // Asked twice because the first timed request only starts the clock. With a gap of zero the
    // second would be due, so only the removal can hold it back.
    ads().ShowNative(0.0f, nullptr);
    EXPECT_TRUE(service->shown.empty());

    ads().ShowReward([](bool) {}, {}, "REWARD_01");
    ads().ShowRewardedInterstitial([](bool) {}, {}, "REWARDED_INTERSTITIAL_01");
    EXPECT_EQ(service->ShownIds(),
              (std::vector<std::string>{"REWARD_01", "REWARDED_INTERSTITIAL_01"}));
}

// The first six calls each send one request; the tab and settings loops send one each, on their
// third round. That makes eight, in the order of the calls: inter_aab belongs to the delivery
// panel and INTERSTITIAL_01 to the menu tabs. Hiding the start panel sends no request but removes
// the native ad it had shown.
TEST_F(AdsFixture, EveryMomentSendsItsPlacement) {
    Ads::OnStartPanelShown();
    Ads::OnPlayPressed();
    Ads::OnJobListRefreshed();
    Ads::OnJobListRefreshed();
    Ads::OnDeliveryPanelShown();
    Ads::OnTrailerBought();
    for (int i = 0; i < 3; ++i) Ads::OnMenuTabSelected();
    for (int i = 0; i < 3; ++i) Ads::OnSettingsControlChanged();
    Ads::OnStartPanelHidden();
    EXPECT_EQ(
        service->ShownIds(),
        (std::vector<std::string>{"NATIVE_01", "inter_risk", "inter_risk", "inter_risk",
                                  "inter_aab", "inter_risk", "INTERSTITIAL_01", "inter_risk"}));
    EXPECT_EQ(service->removed, std::vector<std::string>{"NATIVE_01"});
}

TEST_F(AdsFixture, PermissionIsKeptAndSent) {
    ads().SetAdCanShow(false);
    EXPECT_FALSE(ads().isAdCanShow);
    ads().SetAdCanShow(true);
    // RemoveAds also withdraws the permission, which is the final false in the list.
    ads().RemoveAds();
    EXPECT_EQ(service->canShowCalls, (std::vector<bool>{false, true, false}));
}

// ---- the bridge's objects ----

TEST_F(AdsFixture, TheBridgeAndItsEventManagerAreSingleObjectsThatSurviveSceneLoads) {
    TvAdsManager* first = TvAdsManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TvAdsManager::Instance(), first);
    EXPECT_EQ(first->gameObject().name, "TovelAdsManager");
    EXPECT_TRUE(first->gameObject().dontDestroyOnLoad);
    ASSERT_NE(TvEventManager::instance(), nullptr);
    EXPECT_EQ(TvEventManager::instance()->gameObject().name, "TovelEventManager");
    EXPECT_TRUE(TvEventManager::instance()->gameObject().dontDestroyOnLoad);

    // A Ref turns false once its object is destroyed, while the raw pointer would dangle, so first
    // must not be used after this point. Asking for the instance again then has to build a new
    // bridge.
    Ref<TvAdsManager> firstRef(first);
    Destroy(&first->gameObject());
    Step();
    EXPECT_FALSE(firstRef);
    TvAdsManager* again = TvAdsManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
}

TEST_F(AdsFixture, QueuedActionsRunInTheNextFrameAndDelayedOnesInGameTime) {
    std::vector<std::string> ran;
    Ads::OnPlayPressed();  // makes the bridge and its event manager
    TvEventManager::QueueRunMainThread([&] {
        ran.push_back("first");
        TvEventManager::QueueRunMainThread([&] { ran.push_back("posted while running"); });
    });
    TvEventManager::QueueRunMainThread([&] { ran.push_back("second"); });
    TvEventManager::QueueRunMainThread([&] { ran.push_back("late"); }, 1.0f);
    // Actions queued between frames are not run in the first step but in the second. An action
    // queued by a running one waits for a later frame too, so a chain of posts can't hold up a
    // single frame.
    Step(0.1f);
    EXPECT_TRUE(ran.empty());
    Step(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(ran.back(), "posted while running");
    // The four steps so far make 0.4 s of the 1 s delay. The 5 s at time scale zero add nothing,
    // then 0.5 and 0.05 bring it to 0.95, still too early, and the last 0.1 makes 1.05 and runs
    // the action.
    Time::SetTimeScale(0);
    Step(5.0f);
    EXPECT_EQ(ran.size(), 3u);  // the delay waits while the game stands still
    Time::SetTimeScale(1);
    Step(0.5f);
    Step(0.05f);
    EXPECT_EQ(ran.size(), 3u);
    Step(0.1f);
    EXPECT_EQ(ran.back(), "late");
}

}  // namespace
}  // namespace lh::test
