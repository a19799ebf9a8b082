/*
 * Checks what the dashboard, the headlights and the sky show once the game is running, mostly from
 * values saved beforehand. Preferences are written before StartGame so that the scene comes up
 * with them, and some frames or the engine start pass before results are read. The sky and clock
 * tests run once for each listed hour.
 */
#include "engine/render/render_settings.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/save/prefs.hpp"
#include "platform/sky/date_time.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class DashboardTest : public PlayFixture {
  protected:
    static std::string TextAt(std::string_view path) {
        auto* text = ComponentAtPath<Text>(path);
        return text ? text->text : "";
    }
    // Left and right screen edges of a shown UI element.
    static std::pair<float, float> Span(std::string_view path) {
        auto* rect = GameObject::Find(path)->GetComponent<RectTransform>();
        // Corners 0 and 2 lie diagonally opposite, so their x values are the two sides. Going
        // through the root canvas puts the spans in screen units.
        const auto c = rect->CanvasCorners();
        Canvas* canvas = rect->rootCanvas();
        return {canvas->CanvasToScreen({c[0].x, c[0].y}).x,
                canvas->CanvasToScreen({c[2].x, c[2].y}).x};
    }
};

TEST_F(DashboardTest, TheHeadlightsAreAsTheyWereLeft) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    Press(Control::Headlights);
    ASSERT_TRUE(Truck()->lowBeamHeadLightsOn);
    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    // The restart has to bring back the exact state: low beam on and high beam still off.
    EXPECT_TRUE(Truck()->lowBeamHeadLightsOn);
    EXPECT_FALSE(Truck()->highBeamHeadLightsOn);
    EXPECT_TRUE(Shown("Truck/Renault/Chassis/Lights/HeadLight"));
}

// A saved job whose trailer cannot be placed is dropped, and its line goes with it.
TEST_F(DashboardTest, ADroppedJobLeavesNoLineOnTheDashboard) {
    Saved([] {
        Prefs::Job::SetJobID(4);
        Prefs::Job::SetName("CurtainSide");
        Prefs::Job::SetFrom("Atlantis");
        Prefs::Job::SetTo("Leipzig");
        Prefs::Job::SetReward(2000);
        Prefs::SetIsTrailerContacted(false);
    });
    StartGame();
    Frames(3);
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_EQ(TextAt("UI/DashBoard/BottomBg/CurrentJob"), "No job");
}

// In both views the job's line and the clock stand apart.
TEST_F(DashboardTest, TheJobLineAndTheClockDoNotOverlap) {
    Saved([] {
        Prefs::Job::SetJobID(4);
        Prefs::Job::SetName("CurtainSide");
        Prefs::Job::SetFrom("Berlin");
        Prefs::Job::SetTo("Leipzig");
        Prefs::Job::SetReward(2000);
        Prefs::SetIsTrailerContacted(false);
    });
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    auto* rig = GameObject::Find("Main Camera")->GetComponent<VehicleCameraController>();
    // Measures before pressing, so the view the game starts in is covered too; the two frames
    // after a press let the new view take effect before the next measurement.
    for (int view = 0; view < 3; ++view) {
        const auto job = Span("UI/DashBoard/BottomBg/CurrentJob");
        const auto clock = Span("UI/DashBoard/BottomBg/Right/Hour");
        EXPECT_LT(job.second, clock.first) << "view " << rig->mode;
        Press(Control::Camera);
        Frames(2);
    }
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

// The offset is added to today's noon, so 0 is noon and 12 the midnight that follows; both bounds
// are inclusive.
struct ClockCase {
    const char* name;
    int hourFromNoon;
    float lo, hi;  // the sky tint's blue
};

class SkyTest : public PlayFixture, public ::testing::WithParamInterface<ClockCase> {};

// The sky follows the clock: daytime blue at noon, near black at night.
TEST_P(SkyTest, TheSkyFollowsTheClock) {
    Saved([] { Prefs::SetTime(TodayNoonTicks() + GetParam().hourFromNoon * kTicksPerHour); });
    StartGame();
    Frames(5);
    EXPECT_GE(RenderSettings::skyboxTint.b, GetParam().lo);
    EXPECT_LE(RenderSettings::skyboxTint.b, GetParam().hi);
}

// The dashboard's clock reads the saved hour from the first frames, not a placeholder noon.
TEST_P(SkyTest, TheClockShowsTheSavedHourAtOnce) {
    Saved([] { Prefs::SetTime(TodayNoonTicks() + GetParam().hourFromNoon * kTicksPerHour); });
    StartGame();
    Frames(5);
    auto* dashboard = Scene::Active()->FindObjectOfType<DashboardInputs>();
    ASSERT_TRUE(dashboard && dashboard->Hour.Get());
    const std::string shown = dashboard->Hour.Get()->text;
    // Compares the text before the first colon, so minutes don't matter: "12:04" gives "12" and
    // "0:04" gives "0". Any offset but 0 is expected to read "0", so a further hour in the list
    // needs its own expected value here.
    EXPECT_EQ(shown.substr(0, shown.find(':')), GetParam().hourFromNoon == 0 ? "12" : "0") << shown;
}

// Case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Hours, SkyTest,
                         ::testing::Values(ClockCase{"Noon", 0, 0.45f, 0.55f},
                                           ClockCase{"Midnight", 12, 0.0f, 0.08f}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace lh::test
