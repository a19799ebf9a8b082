#include "app/longhaul/ui/ad_overlay.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace lh::test {
namespace {

// The counters are atomic so that a callback may raise them from another thread while the test
// polls them.
struct CountingCallback final : AdServiceCallback {
    void dismissed() override {}
    void loaded() override {}
    void error(int) override { ++errors; }
    void complete() override { ++completes; }
    void present() override {}
    void click() override {}
    void skip() override { ++skips; }
    void open() override {}
    std::atomic<int> completes{0}, skips{0}, errors{0};
};

// Polls every millisecond for up to five seconds. The predicate runs many times and may do work
// itself, as Present does with Update; its last call after the loop decides the result.
template <class Pred>
bool WaitFor(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event Click(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class AdOverlayTest : public ::testing::Test {
  protected:
    // No delay and a fixed seed keep the runs alike; the two-second video is what the times in the
    // tests are worked out from.
    AdOverlayTest() {
        AdServiceSettings s;
        s.delay = 0;
        s.video = 2;
        s.seed = 1;
        helper = std::make_shared<AdHelper>(s);
        overlay.Attach(helper);
    }
    // The overlay lets go of the helper before the helper is shut down.
    ~AdOverlayTest() override {
        overlay.Detach();
        helper->Shutdown();
    }
    // Asks for a video and waits until it covers the game.
    std::shared_ptr<CountingCallback> Present(double now) {
        auto cb = std::make_shared<CountingCallback>();
        helper->showAd("REWARD_01", cb);
        // Each poll passes the same time, so however long the real wait takes, the countdown
        // starts exactly at now.
        EXPECT_TRUE(WaitFor([&] {
            overlay.Update(now);
            return overlay.blocking();
        }));
        return cb;
    }

    std::shared_ptr<AdHelper> helper;
    app::AdOverlay overlay;
};

TEST_F(AdOverlayTest, AVideoCountsDownAndPaysOnlyWhenClosedAtTheEnd) {
    auto cb = Present(10.0);
    EXPECT_TRUE(overlay.rewarded());
    // Started at 10.0 and two seconds long, the video has 12.0 - 10.5 = 1.5 seconds left.
    EXPECT_DOUBLE_EQ(overlay.remaining(10.5), 1.5);
    EXPECT_FALSE(overlay.Close(11.0));
    EXPECT_TRUE(overlay.blocking());

    // While it covers the game every press is the overlay's; releases pass to the game.
    EXPECT_TRUE(overlay.Handle(Key(SDL_SCANCODE_W, true), 1280, 720, 1280, 720, 11.0));
    EXPECT_FALSE(overlay.Handle(Key(SDL_SCANCODE_W, false), 1280, 720, 1280, 720, 11.0));
    EXPECT_FALSE(overlay.Handle(Click(5, 5, false), 1280, 720, 1280, 720, 11.0));
    EXPECT_TRUE(overlay.Handle(Key(SDL_SCANCODE_RETURN, true), 1280, 720, 1280, 720, 11.0));
    EXPECT_TRUE(overlay.blocking());  // too early to close

    const app::AdOverlay::Rect close = overlay.LayoutFor(1280, 720).close;
    const int x = static_cast<int>(close.x + close.w / 2), y = static_cast<int>(close.y + 5);
    // At 12.0 the countdown has reached zero, so the same overlay that refused to close at 11.0
    // now closes and reports completion.
    EXPECT_TRUE(overlay.Handle(Click(x, y, true), 1280, 720, 1280, 720, 12.0));
    EXPECT_FALSE(overlay.blocking());
    EXPECT_TRUE(WaitFor([&] { return cb->completes == 1; }));
    EXPECT_EQ(cb->skips, 0);
}

TEST_F(AdOverlayTest, SkippingEarlyPaysNothingAndGivesTheGameBack) {
    auto cb = Present(0.0);
    const app::AdOverlay::Rect skip = overlay.LayoutFor(1280, 720).skip;
    // A window at half the drawable's size still hits the button.
    const int x = static_cast<int>((skip.x + skip.w / 2) / 2),
              y = static_cast<int>((skip.y + 5) / 2);
    // The window size comes before the drawable size. With 640x360 against 1280x720 the overlay
    // has to double the mouse position to reach the button.
    EXPECT_TRUE(overlay.Handle(Click(x, y, true), 640, 360, 1280, 720, 0.5));
    EXPECT_FALSE(overlay.blocking());
    EXPECT_TRUE(WaitFor([&] { return cb->skips == 1; }));
    EXPECT_EQ(cb->completes, 0);
    EXPECT_FALSE(overlay.Handle(Key(SDL_SCANCODE_W, true), 1280, 720, 1280, 720, 1.0));
}

TEST_F(AdOverlayTest, ToastsShowOneAfterAnotherForTheirTime) {
    // The queue is global, so toasts left by another test would otherwise come first.
    ToastQueue::Global().Clear();
    ToastQueue::MakeToast("first");
    CommHelper::showToast("second");
    overlay.Update(100.0);
    ASSERT_NE(overlay.currentToast(), nullptr);
    EXPECT_EQ(overlay.currentToast()->text, "first");
    // After 3.6 seconds the first toast has given way to the second, which is gone in turn 2.1
    // seconds later.
    overlay.Update(103.6);
    ASSERT_NE(overlay.currentToast(), nullptr);
    EXPECT_EQ(overlay.currentToast()->text, "second");
    overlay.Update(105.7);
    EXPECT_EQ(overlay.currentToast(), nullptr);
}

TEST(StandInAdSettingsTest, DefaultsLetEveryRewardedPathBeTriedAndTextOverridesThem) {
    const AdServiceSettings plain = app::StandInAdSettings(nullptr, "");
    EXPECT_DOUBLE_EQ(plain.fill, 1);
    EXPECT_EQ(plain.outcome, AdOutcome::Complete);
    EXPECT_DOUBLE_EQ(plain.video, 2);
    EXPECT_DOUBLE_EQ(plain.watch, 2);
    // The second text is applied over the first: video goes from 4 to 6, while fill, named in the
    // first alone, stays 0.5.
    const AdServiceSettings set = app::StandInAdSettings("fill=0.5,video=4", "video=6");
    EXPECT_DOUBLE_EQ(set.fill, 0.5);
    EXPECT_DOUBLE_EQ(set.video, 6);  // the command line has the last word
}

}  // namespace
}  // namespace lh::test
