/*
 * Exercises the ad service from the caller's side: requests go in through showAd and
 * checkAdEnable, and answers come back as reports on a RecordingCallback, normally from the
 * service's own thread. The tests therefore wait for the report they expect last, and often call
 * Shutdown, before comparing the whole event list. An ad that runs reports loaded, open, present,
 * complete or skip, then dismissed; a refused request reports error with a code. Once a front-end
 * is attached, AnswerPresentation decides how a video ends instead of the configured outcome. The
 * closing test mixes all of this across threads and checks the totals per request.
 */
#include "platform/adservice/ad_helper.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/adservice/recording_callback.hpp"

namespace lh {
namespace {

using test::RecordingCallback;
using Events = std::vector<std::string>;

// Settings that make a run predictable: no delay before an answer, a fixed seed, and a fill of 1
// so that a known placement gets an ad. Passing 0 for fill forces the no-fill error instead.
AdServiceSettings Quick(AdOutcome outcome = AdOutcome::Complete, double fill = 1) {
    AdServiceSettings s;
    s.delay = 0;
    s.outcome = outcome;
    s.fill = fill;
    s.seed = 7;
    return s;
}

// Polls the front-end side until a presentation is up; bounded so a fault cannot hang.
bool WaitForPresentation(const AdHelper& ads, AdPresentation& out) {
    // 20000 tries with a sleep of at least 1 ms each give roughly the same 20-second bound that
    // RecordingCallback uses for its waits.
    for (int i = 0; i < 20000; ++i) {
        if (ads.CurrentPresentation(out)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(AdHelper, ARewardedVideoReportsEachStepOnTheServiceThread) {
    AdHelper ads(Quick());
    auto cb = std::make_shared<RecordingCallback>();
    ads.showAd("REWARD_01", cb);
    // dismissed is the closing report of a successful run, so once it has been recorded the list
    // can be compared in full.
    ASSERT_TRUE(cb->WaitFor("dismissed"));
    EXPECT_EQ(cb->events(), (Events{"loaded", "open", "present", "complete", "dismissed"}));
    EXPECT_TRUE(cb->cameFromAnotherThread(std::this_thread::get_id()));
}

TEST(AdHelper, OutcomesFillAndPlacementsDecideTheReports) {
    // The last entry of expect is also the report the loop waits for, so a row must list at least
    // one event.
    struct Case {
        const char* name;
        AdServiceSettings settings;
        const char* id;
        Events expect;
        // Compared only in rows whose list ends in error; the other rows put AdError{} here just
        // to fill the field.
        AdError error;
    };
    const Case cases[] = {
        {"skip",
         Quick(AdOutcome::Skip),
         "REWARD_01",
         {"loaded", "open", "present", "skip", "dismissed"},
         AdError{}},
        {"error", Quick(AdOutcome::Error), "REWARD_01", {"error"}, AdError::PlaybackFailed},
        {"no fill", Quick(AdOutcome::Complete, 0), "REWARD_01", {"error"}, AdError::NoFill},
        {"unknown", Quick(), "SPLASH_01", {"error"}, AdError::UnknownPlacement},
        {"interstitial",
         Quick(),
         "inter_aab",
         {"loaded", "open", "present", "complete", "dismissed"},
         AdError{}},
    };
    for (const auto& c : cases) {
        AdHelper ads(c.settings);
        auto cb = std::make_shared<RecordingCallback>();
        ads.showAd(c.id, cb);
        ASSERT_TRUE(cb->WaitFor(c.expect.back())) << c.name;
        ads.Shutdown();  // nothing may follow the last report
        EXPECT_EQ(cb->events(), c.expect) << c.name;
        if (c.expect.back() == "error") {
            // lastError() holds the plain int passed to the callback, hence the cast of the enum.
            EXPECT_EQ(cb->lastError(), static_cast<int>(c.error)) << c.name;
        }
    }
}

TEST(AdHelper, AvailabilityIsLoadedOrErrorOnly) {
    // Fill 1 must give exactly {"loaded"} and fill 0 exactly {"error"}; an open or present in the
    // list would mean that the query had started an ad.
    for (double fill : {1.0, 0.0}) {
        AdHelper ads(Quick(AdOutcome::Complete, fill));
        auto cb = std::make_shared<RecordingCallback>();
        ads.checkAdEnable("REWARD_01", cb);
        // Waiting for either answer lets a wrong one show up in the comparison below instead of as
        // a timeout.
        ASSERT_TRUE(cb->WaitForOneOf({"loaded", "error"}));
        // Stopping the service first means that a stray extra report would already be in the list
        // when it is compared.
        ads.Shutdown();
        EXPECT_EQ(cb->events(), (Events{fill > 0 ? "loaded" : "error"}));
    }
}

TEST(AdHelper, NoAdsWhileShowingIsSwitchedOff) {
    AdHelper ads(Quick());
    auto banner = std::make_shared<RecordingCallback>();
    ads.showAd("BANNER_01", banner);
    // A banner has no ending of its own here: it stays up after present until something takes it
    // off, which gives the switch below something to remove.
    ASSERT_TRUE(banner->WaitFor("present"));

    ads.setAdCanShow(false);
    EXPECT_FALSE(ads.adCanShow());
    ASSERT_TRUE(banner->WaitFor("dismissed"));  // what was on screen goes
    auto reward = std::make_shared<RecordingCallback>();
    auto query = std::make_shared<RecordingCallback>();
    // Both kinds of request are refused while ads are off, and the refusal still arrives as a
    // report, so a caller waiting for an answer is not left hanging.
    ads.showAd("REWARD_01", reward);
    ads.checkAdEnable("REWARD_01", query);
    ASSERT_TRUE(reward->WaitFor("error"));
    ASSERT_TRUE(query->WaitFor("error"));
    EXPECT_EQ(reward->events(), Events{"error"});
    EXPECT_EQ(reward->lastError(), static_cast<int>(AdError::AdsDisabled));
    EXPECT_EQ(query->events(), Events{"error"});

    // Switching back on affects new requests: this one runs through to complete, while the two
    // refused above are not revived.
    ads.setAdCanShow(true);
    auto again = std::make_shared<RecordingCallback>();
    ads.showAd("REWARD_01", again);
    EXPECT_TRUE(again->WaitFor("complete"));
}

TEST(AdHelper, ARequestMadeWhileSwitchedOffStaysRefused) {
    AdServiceSettings s = Quick();
    // The delay leaves time to switch ads back on while the request is still pending. With a delay
    // of 0 the error could arrive first, and the test would pass even if permission were looked up
    // only when answering.
    s.delay = 0.05;
    AdHelper ads(s);
    ads.setAdCanShow(false);
    auto cb = std::make_shared<RecordingCallback>();
    ads.showAd("REWARD_01", cb);
    ads.setAdCanShow(true);  // before the answer is due
    ASSERT_TRUE(cb->WaitFor("error"));
    // AdsDisabled shows that the permission at the time of the request counts, not the one in
    // force when the answer goes out.
    EXPECT_EQ(cb->lastError(), static_cast<int>(AdError::AdsDisabled));
}

TEST(AdHelper, TheFrontEndDecidesWhetherAVideoWasWatched) {
    // Quick() configures Complete, so the pass with watched == false can end in skip only if the
    // front-end's answer overrides the configured outcome.
    for (bool watched : {true, false}) {
        AdHelper ads(Quick());
        // Attached before the request, so that the service holds the video open for an answer
        // instead of finishing it by itself.
        ads.AttachFrontEnd(true);
        auto cb = std::make_shared<RecordingCallback>();
        ads.showAd("REWARD_01", cb);
        AdPresentation p;
        ASSERT_TRUE(WaitForPresentation(ads, p));
        EXPECT_EQ(p.configId, "REWARD_01");
        EXPECT_EQ(p.kind, AdKind::Rewarded);
        EXPECT_GT(p.videoSeconds, 0);
        EXPECT_EQ(cb->count("complete") + cb->count("skip"), 0);  // waits for the player

        // An answer with a wrong id must be refused without using up the presentation, because the
        // next call still has to succeed with the right id.
        EXPECT_FALSE(ads.AnswerPresentation(p.id + 1, true));
        EXPECT_TRUE(ads.AnswerPresentation(p.id, watched));
        EXPECT_FALSE(ads.AnswerPresentation(p.id, watched));  // answered once only
        ASSERT_TRUE(cb->WaitFor("dismissed"));
        EXPECT_EQ(cb->count(watched ? "complete" : "skip"), 1);
        EXPECT_EQ(cb->count(watched ? "skip" : "complete"), 0);
        // After the dismissal nothing is left on screen, so a front-end that keeps polling does
        // not pick up the same video again.
        EXPECT_FALSE(ads.CurrentPresentation(p));
    }
}

TEST(AdHelper, OneFullScreenAdAtATime) {
    AdHelper ads(Quick());
    // With a front-end attached and not answering, the first video stays open for as long as the
    // test needs it to.
    ads.AttachFrontEnd(true);
    auto first = std::make_shared<RecordingCallback>();
    auto second = std::make_shared<RecordingCallback>();
    ads.showAd("REWARD_01", first);
    AdPresentation p;
    ASSERT_TRUE(WaitForPresentation(ads, p));
    ads.showAd("INTERSTITIAL_01", second);
    // The second request is turned away with Busy while the first is still showing; it is not
    // queued until the screen is free.
    ASSERT_TRUE(second->WaitFor("error"));
    EXPECT_EQ(second->lastError(), static_cast<int>(AdError::Busy));

    ads.AttachFrontEnd(false);  // the front-end went away: the service answers for it
    ASSERT_TRUE(first->WaitFor("dismissed"));
    // Exactly one complete: with the front-end gone, the configured outcome of Quick() settles the
    // video that was waiting.
    EXPECT_EQ(first->count("complete"), 1);
}

TEST(AdHelper, RemoveAdTakesBannersOffAndCancelsThoseStillLoading) {
    AdHelper ads(Quick());
    auto banner = std::make_shared<RecordingCallback>();
    ads.showAd("BANNER_01", banner);
    ASSERT_TRUE(banner->WaitFor("present"));
    std::vector<std::string> shown;
    ads.ShownPlacements(shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"BANNER_01"}));
    // Only a difference from this value is checked later, so the test relies on the revision
    // changing when a banner goes, not on how far it moves.
    const uint64_t revision = ads.screenRevision();

    ads.removeAd("BANNER_01");
    ASSERT_TRUE(banner->WaitFor("dismissed"));
    ads.ShownPlacements(shown);
    EXPECT_TRUE(shown.empty());
    EXPECT_NE(ads.screenRevision(), revision);

    AdServiceSettings slow = Quick();
    // Such a long delay keeps both requests below in the loading state, so an error that arrives
    // comes from removeAd and not from the normal answer.
    slow.delay = 600;
    ads.SetSettings(slow);
    auto native = std::make_shared<RecordingCallback>();
    auto reward = std::make_shared<RecordingCallback>();
    ads.showAd("NATIVE_01", native);
    ads.showAd("REWARD_01", reward);
    ads.removeAd("NATIVE_01");
    ads.removeAd("REWARD_01");  // a rewarded video is not taken away
    ASSERT_TRUE(native->WaitFor("error"));
    // A placement removed while loading gets a single error and no dismissed, since it was never
    // shown. The banner above, already on screen, got dismissed instead.
    EXPECT_EQ(native->events(), Events{"error"});
    EXPECT_EQ(native->lastError(), static_cast<int>(AdError::Removed));
    EXPECT_TRUE(reward->events().empty());
}

// The lists are read straight after Shutdown without a wait, so the test demands that pending
// requests are answered before Shutdown returns.
TEST(AdHelper, ShutdownAnswersWhatIsOpenAndLaterRequestsAtOnce) {
    AdServiceSettings slow = Quick();
    slow.delay = 600;
    AdHelper ads(slow);
    auto reward = std::make_shared<RecordingCallback>();
    auto query = std::make_shared<RecordingCallback>();
    ads.showAd("REWARD_01", reward);
    ads.checkAdEnable("REWARD_01", query);
    ads.Shutdown();
    EXPECT_EQ(reward->events(), Events{"error"});
    EXPECT_EQ(reward->lastError(), static_cast<int>(AdError::ServiceStopped));
    EXPECT_EQ(query->events(), Events{"error"});

    auto late = std::make_shared<RecordingCallback>();
    ads.showAd("REWARD_01", late);
    // Again no wait: once the service has stopped, showAd must deliver the error before it
    // returns.
    EXPECT_EQ(late->events(), Events{"error"});
    ads.showAd("REWARD_01", nullptr);  // no callback object: nothing to answer, no crash
    ads.Shutdown();                    // a second time is harmless
}

// The hook runs inside a report, on the thread delivering it. If the service held a non-recursive
// lock during callbacks and took it again in setAdCanShow or showAd, this test would hang until
// the wait gives up.
TEST(AdHelper, CallbacksMayCallBackIntoTheService) {
    auto ads = std::make_shared<AdHelper>(Quick());
    auto next = std::make_shared<RecordingCallback>();
    auto first = std::make_shared<RecordingCallback>();
    // The service pointer is captured by reference, so the hook does not own the service and
    // relies on the local variable outliving the reports.
    first->onReport = [&ads, next](const std::string& what) {
        // Acting on complete alone makes the nested request happen once; running it for every
        // report would ask again on dismissed.
        if (what != "complete") return;
        ads->setAdCanShow(false);
        ads->showAd("REWARD_01", next);
    };
    ads->showAd("REWARD_01", first);
    ASSERT_TRUE(next->WaitFor("error"));
    EXPECT_EQ(next->lastError(), static_cast<int>(AdError::AdsDisabled));
    // The first video had already completed when its hook switched ads off, and it must still get
    // its closing report.
    EXPECT_TRUE(first->WaitFor("dismissed"));
}

TEST(AdHelper, TheProcessWideServiceIsOneAndStopsCleanly) {
    AdHelper::ConfigureInstance(Quick());
    auto a = AdHelper::getInstance();
    EXPECT_EQ(a, AdHelper::getInstance());
    auto cb = std::make_shared<RecordingCallback>();
    a->showAd("REWARD_01", cb);
    EXPECT_TRUE(cb->WaitFor("dismissed"));
    // After this the next getInstance has to build a new service rather than hand back the stopped
    // one.
    AdHelper::ShutdownInstance();
    auto b = AdHelper::getInstance();
    EXPECT_NE(a, b);
    AdHelper::ShutdownInstance();
    // The configuration is shared by the whole process, so the defaults are put back for whatever
    // runs afterwards.
    AdHelper::ConfigureInstance(AdServiceSettings{});
}

// Many requests of every kind from two threads, a front-end answering at random and the
// permission switched back and forth: every guarantee must hold for every request.
TEST(AdHelper, GuaranteesHoldOverManyRandomRequests) {
    // Fill 0.7 and a random outcome make errors, completions and skips all likely, while the tiny
    // delays keep many requests in flight together. The seeds fix the random draws, but thread
    // timing still varies between runs.
    AdServiceSettings s;
    s.fill = 0.7;
    s.outcome = AdOutcome::Random;
    s.delay = 0.0005;
    s.watch = 0.0005;
    s.seed = 1234;
    AdHelper ads(s);

    std::atomic<bool> disabled{false};
    std::atomic<int> openedWhileOff{0};
    // The hook touches nothing but atomics. It may therefore run on any thread, even while
    // listsMutex is held around a request.
    auto make = [&] {
        auto cb = std::make_shared<RecordingCallback>();
        cb->onReport = [&](const std::string& what) {
            // Only open and present are counted, because they mean an ad reached the screen; a
            // loaded report while ads are off is not held against the service here.
            if ((what == "open" || what == "present") && disabled.load()) ++openedWhileOff;
        };
        return cb;
    };
    std::vector<std::shared_ptr<RecordingCallback>> rewarded, queries, others;
    std::mutex listsMutex;

    std::atomic<bool> frontEndRuns{true};
    std::thread frontEnd([&] {
        std::mt19937 rng(99);
        AdPresentation p;
        for (int i = 0; frontEndRuns.load(); ++i) {
            // Every 40th round, starting with round 0, tosses a coin on being attached, so videos
            // find a front-end in some stretches and not in others.
            if (i % 40 == 0) ads.AttachFrontEnd(rng() % 2 == 0);
            // The result is ignored on purpose: the presentation may have ended between the two
            // calls, and a refused answer is then normal.
            if (ads.CurrentPresentation(p)) ads.AnswerPresentation(p.id, rng() % 2 == 0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // Adds 400 requests, about a third of them availability queries, competing with those of the
    // main thread.
    std::thread second([&] {
        std::mt19937 rng(5);
        for (int i = 0; i < 400; ++i) {
            auto cb = make();
            const bool query = rng() % 3 == 0;
            {
                std::lock_guard lock(listsMutex);
                (query ? queries : rewarded).push_back(cb);
            }
            if (query)
                ads.checkAdEnable("REWARD_01", cb);
            else
                ads.showAd("REWARD_01", cb);
            if (i % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });

    std::mt19937 rng(42);
    bool on = true;
    const char* nonRewarded[] = {"INTERSTITIAL_01", "inter_risk", "BANNER_01", "NATIVE_01"};
    for (int i = 0; i < 1200; ++i) {
        const unsigned roll = rng() % 100;
        if (roll < 10) {
            // The flag is raised after ads are switched off and lowered before they are switched
            // on. It is thus true only while the service is already off, and an ad opened legally
            // around a switch is not counted as a failure.
            if (on) {
                ads.setAdCanShow(false);
                disabled = true;
            } else {
                disabled = false;
                ads.setAdCanShow(true);
            }
            on = !on;
        } else if (roll < 15) {
            ads.removeAd(nonRewarded[rng() % 4]);
        } else {
            auto cb = make();
            std::lock_guard lock(listsMutex);
            // Rolls 0-9 switch permission and 10-14 remove a placement. Of the rest, 15-54 ask for
            // a rewarded ad, 55-74 query and 75-99 show another kind; a roll of 60, for instance,
            // becomes a query.
            if (roll < 55) {
                rewarded.push_back(cb);
                ads.showAd(rng() % 4 == 0 ? "REWARDED_INTERSTITIAL_01" : "REWARD_01", cb);
            } else if (roll < 75) {
                queries.push_back(cb);
                ads.checkAdEnable("REWARD_01", cb);
            } else {
                others.push_back(cb);
                ads.showAd(nonRewarded[rng() % 4], cb);
            }
        }
        if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    second.join();
    disabled = false;
    // The loop may have ended with ads off, so permission is restored before the remaining
    // requests are awaited.
    ads.setAdCanShow(true);
    // The front-end thread is still running at this point, because a video shown while it is
    // attached needs its answer to finish. The lists need no lock now that the second thread has
    // been joined.
    for (auto& cb : rewarded) cb->WaitForOneOf({"complete", "skip", "error"});
    frontEndRuns = false;
    frontEnd.join();
    ads.AttachFrontEnd(false);
    ads.Shutdown();  // everything still open is answered; nothing comes after this

    EXPECT_EQ(openedWhileOff.load(), 0);
    int completed = 0;
    for (const auto& cb : rewarded) {
        const int ends = cb->count("complete") + cb->count("skip") + cb->count("error");
        // Exactly one ending per rewarded request: 0 would be a lost answer, 2 a reward that could
        // be granted twice.
        ASSERT_EQ(ends, 1);
        // A request that ended in error may have got some way first, so the full set of steps is
        // required only of the others.
        if (cb->count("error") == 0) {
            EXPECT_EQ(cb->count("loaded"), 1);
            EXPECT_EQ(cb->count("present"), 1);
            EXPECT_EQ(cb->count("dismissed"), 1);
        }
        completed += cb->count("complete");
    }
    for (const auto& cb : queries) {
        ASSERT_EQ(cb->events().size(), 1u);
        EXPECT_EQ(cb->count("loaded") + cb->count("error"), 1);
    }
    // Banners still on screen at the end get their dismissed from Shutdown, so these requests too
    // must have exactly one closing report.
    for (const auto& cb : others) EXPECT_EQ(cb->count("error") + cb->count("dismissed"), 1);
    EXPECT_GT(completed, 0);  // the mix did exercise real views
}

}  // namespace
}  // namespace lh
