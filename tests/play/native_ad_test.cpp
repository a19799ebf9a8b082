// The start screen's sponsored card, as the stand-in service shows it over the real layout:
// it must leave the player's buttons free at every screen shape.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/longhaul/ui/ad_overlay.hpp"
#include "engine/ui/screen_point.hpp"
#include "platform/adservice/ad_helper.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::AdOverlay;

struct Shape {
    const char* name;
    int width, height;
};

class NativeAdTest : public PlayFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    // The screen's size goes to the base fixture's constructor, so the game starts at the tested
    // shape and lays out its UI for it.
    NativeAdTest() : PlayFixture(GetParam().width, GetParam().height) {
        AdServiceSettings quick;
        // No waiting time in the service, so the card can arrive within the first frames.
        quick.delay = 0;
        AdHelper::ConfigureInstance(quick);
    }
    ~NativeAdTest() override {
        // The game stops first because it uses the ad helper. The helper is shared by the whole
        // process, so its default settings are put back for later tests.
        StopGame();
        AdHelper::ShutdownInstance();
        AdHelper::ConfigureInstance({});
    }
    // The element's round spot on the screen, in the overlay's pixels (origin upper left).
    static AdOverlay::Rect SpotOf(std::string_view path) {
        GameObject* object = GameObject::Find(path);
        if (!object) return {};
        const auto spot = ScreenSpotOf(*object);
        if (!spot) return {};
        // Screen points count up from the bottom, the overlay down from the top. At height 720, a
        // centre at 100 with radius 30 gives y 620 and a square from 590 to 650.
        const float y = static_cast<float>(Screen::height()) - spot->centre.y;
        return {spot->centre.x - spot->radius, y - spot->radius, 2 * spot->radius,
                2 * spot->radius};
    }
    static bool Overlap(const AdOverlay::Rect& a, const AdOverlay::Rect& b) {
        // Strict comparisons: rectangles that only touch along an edge don't overlap.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

TEST_P(NativeAdTest, TheSponsoredCardLeavesPlayAndTheNamePanelFree) {
    StartGame("Welcome");
    AdOverlay overlay;
    overlay.Attach(AdHelper::getInstance());
    // Stops at the first placement. Each try also sleeps a real millisecond, so at least two
    // seconds pass before giving up, however fast the frames run.
    for (int i = 0; i < 2000 && overlay.placements().empty(); ++i) {
        Frames(1);
        overlay.Update(Time::realtimeSinceStartup());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(overlay.placements().size(), 1u) << "the start screen shows its native ad";
    const auto layout = overlay.LayoutFor(static_cast<float>(Screen::width()),
                                          static_cast<float>(Screen::height()));
    ASSERT_EQ(layout.nativeCards.size(), 1u);
    const AdOverlay::Rect card = layout.nativeCards[0];
    for (const char* path : {"UI/Play", "UI/EnterName/Bg/Ok", "UI/EnterName/Bg/InputField"}) {
        const AdOverlay::Rect spot = SpotOf(path);
        // A missing element gives an empty rectangle of width 0, which must fail here and not
        // count as being clear of the card.
        ASSERT_GT(spot.w, 0) << path << " is on the screen";
        EXPECT_FALSE(Overlap(card, spot)) << path;
    }
    overlay.Detach();
}

INSTANTIATE_TEST_SUITE_P(Screens, NativeAdTest,
                         ::testing::Values(Shape{"Wide", 1280, 720}, Shape{"Phone", 2400, 1080},
                                           Shape{"Square", 1024, 768},
                                           Shape{"Portrait", 720, 1280}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace lh::test
