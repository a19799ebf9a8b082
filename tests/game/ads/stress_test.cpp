// Answers from the service's own thread, many and mixed up, while the main thread runs
// frames and makes more requests. Meant for the thread sanitizer as much as for the counts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/adservice/ad_helper.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace lh::test {
namespace {

// Answers each request on its own thread, in the order asked, with a burst of reports:
// request i gets complete-complete-error, error-complete or skip-complete by i % 3.
class ThreadedAdService final : public AdService {
  public:
    ThreadedAdService() : worker_([this] { Run(); }) {}
    ~ThreadedAdService() override {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, so the change can't fall between the worker's check of the
            // condition and its going to sleep, where the wake-up would be lost.
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    void showAd(std::string_view, std::shared_ptr<AdServiceCallback> callback) override {
        {
            std::lock_guard lock(mutex_);
            todo_.push_back(std::move(callback));
        }
        // Notified after the lock is released, so the woken worker needn't wait for it.
        wake_.notify_one();
    }
    void checkAdEnable(std::string_view, std::shared_ptr<AdServiceCallback> callback) override {
        // Checks join the same queue and would take a turn in the i % 3 pattern too.
        showAd("", std::move(callback));
    }
    void removeAd(std::string_view) override {}
    void setAdCanShow(bool) override {}

    int answered() const { return answered_.load(); }

  private:
    void Run() {
        int index = 0;
        for (;;) {
            std::shared_ptr<AdServiceCallback> cb;
            {
                // The lock covers only taking the request out. The callbacks run without it, so
                // the main thread can go on queuing while they report.
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !todo_.empty(); });
                // Reached with an empty queue only when stopping, so requests still queued at
                // destruction are answered before the thread ends.
                if (todo_.empty()) return;
                cb = std::move(todo_.front());
                todo_.pop_front();
            }
            // The first report is the one that should count. The later ones contradict or repeat
            // it and must have no effect.
            switch (index++ % 3) {
                case 0:
                    cb->complete();
                    cb->complete();
                    cb->error(3);
                    break;
                case 1:
                    cb->error(2);
                    cb->complete();
                    break;
                default:
                    cb->skip();
                    cb->complete();
                    break;
            }
            cb->dismissed();
            cb.reset();  // the last reference may go here, off the main thread
            // Counted after the reference is dropped, so once answered() reaches the total, the
            // worker holds no callback any more.
            answered_.fetch_add(1);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AdServiceCallback>> todo_;
    bool stop_ = false;
    std::atomic<int> answered_{0};
    // Declared last because members are built in order: the thread starts running at once and uses
    // the mutex, the queue and the flags above.
    std::thread worker_;
};

// What one request's handlers saw. The fields are plain, not atomic, since handlers are meant to
// run on the main thread only; offMainThread records a breach.
struct Tally {
    int results = 0;
    int skips = 0;
    bool lastResult = false;
    bool offMainThread = false;
};

TEST_F(AdsFixture, TenThousandAnswersFromTheServiceThreadKeepEveryGuarantee) {
    constexpr int kRequests = 10000;
    auto threaded = std::make_shared<ThreadedAdService>();
    SetAdServiceSource([threaded] { return threaded; });
    const std::thread::id mainThread = std::this_thread::get_id();
    // Sized up front and never resized, so the handlers can write to their own element by index.
    std::vector<Tally> tallies(kRequests);

    for (int i = 0; i < kRequests; ++i) {
        // Every seventh request's screen goes away before its answer can run.
        GameObject* screen = i % 7 == 0 ? Make("Screen") : nullptr;
        ads().ShowReward(
            [&tallies, i, mainThread](bool ok) {
                Tally& t = tallies[static_cast<size_t>(i)];
                ++t.results;
                t.lastResult = ok;
                t.offMainThread |= std::this_thread::get_id() != mainThread;
            },
            [&tallies, i, mainThread] {
                Tally& t = tallies[static_cast<size_t>(i)];
                ++t.skips;
                t.offMainThread |= std::this_thread::get_id() != mainThread;
            },
            "REWARD_01", screen);
        if (screen) Destroy(screen);
        // A frame after every 64 requests (i = 63, 127, ...) lets answers be delivered while
        // others are still being asked for.
        if (i % 64 == 63) Step();
    }
    // The deadline turns lost answers into a failed assertion instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (threaded->answered() < kRequests && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(threaded->answered(), kRequests);
    // The worker may have finished its last answers after the last frame above, so a few more
    // frames deliver what is still waiting.
    Step(1.0f / 60, 3);

    int granted = 0;
    for (int i = 0; i < kRequests; ++i) {
        const Tally& t = tallies[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_FALSE(t.offMainThread);
        // Its screen is gone, so neither handler may run, whatever the service reported.
        if (i % 7 == 0) {
            EXPECT_EQ(t.results + t.skips, 0);
            continue;
        }
        switch (i % 3) {
            case 0:
                EXPECT_EQ(t.results, 1);
                EXPECT_TRUE(t.lastResult);
                EXPECT_EQ(t.skips, 0);
                granted += t.results;
                break;
            case 1:
                EXPECT_EQ(t.results, 1);
                EXPECT_FALSE(t.lastResult);
                EXPECT_EQ(t.skips, 0);
                break;
            default:
                EXPECT_EQ(t.results, 0);
                EXPECT_EQ(t.skips, 1);
                break;
        }
    }
    // Guards against a run that grants too little. Of 10000 requests, 3334 have i % 3 == 0, and
    // 477 of those are also multiples of 7, which leaves 2857, above the 2500 asked for.
    EXPECT_GT(granted, kRequests / 4);
    // Drops the source's handle to the threaded service, so later tests don't get it.
    SetAdServiceSource({});
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

// The platform's own stand-in behind the bridge, end to end.
class StandInServiceTest : public AdsFixture {
  protected:
    StandInServiceTest() {
        SetAdServiceSource({});
        AdServiceSettings s;
        s.delay = 0;
        s.watch = 0;
        s.seed = 7;
        AdHelper::ConfigureInstance(s);
    }
    // The helper's instance is shared by the whole process, so it is stopped and given default
    // settings again for the tests that follow.
    ~StandInServiceTest() override {
        AdHelper::ShutdownInstance();
        AdHelper::ConfigureInstance({});
    }
    // Frames until `done` or a few seconds of wall time.
    template <class Pred>
    void StepUntil(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before each frame, so nothing runs if it already holds. Running
        // out of time isn't reported; the caller has to check the result itself.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(StandInServiceTest, WatchedSkippedAndStoppedVideosAnswerOnce) {
    std::vector<bool> results;
    int skips = 0;
    ads().ShowReward([&](bool ok) { results.push_back(ok); }, [&] { ++skips; }, "REWARD_01");
    StepUntil([&] { return !results.empty(); });
    EXPECT_EQ(results, std::vector<bool>{true});

    AdServiceSettings skipping;
    skipping.delay = 0;
    skipping.outcome = AdOutcome::Skip;
    AdHelper::ConfigureInstance(skipping);
    ads().ShowReward([&](bool ok) { results.push_back(ok); }, [&] { ++skips; }, "REWARD_01");
    StepUntil([&] { return skips > 0; });
    EXPECT_EQ(skips, 1);

    AdHelper::getInstance()->Shutdown();  // the bridge keeps its handle to a stopped service
    ads().ShowReward([&](bool ok) { results.push_back(ok); }, [&] { ++skips; }, "REWARD_01");
    StepUntil([&] { return results.size() > 1; });
    // Extra frames give a wrong second answer the chance to show up before the counts are
    // compared.
    Step(1.0f / 60, 3);
    // The additional parentheses keep the macro from splitting its argument at the comma inside
    // the braces. A stopped service must answer with false, not with a skip, so skips stays at 1.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(skips, 1);
}

}  // namespace
}  // namespace lh::test
