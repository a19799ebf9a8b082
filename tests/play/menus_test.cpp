// The in-game menu on the real driving scene: opened by Esc and by the pause button, its tabs,
// every setting changed through its control and kept after a restart, the map view, and the
// game ramping back to full speed when the menu closes.
#include <string>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/ads/tv_ads_manager.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/garage/custom.hpp"
#include "game/menus/orbit_map.hpp"
#include "game/save/prefs.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/sky/sky_dome.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

// Paths of objects in the driving scene. The map picture sits beneath the menu, so it can't be
// touched while the menu is closed; the map camera's rig stands outside the UI tree.
constexpr const char* kMenu = "UI/SettingsPanel";
constexpr const char* kMap = "UI/SettingsPanel/Navigation/Nav/RawImage";
constexpr const char* kNavCam = "Assets/MenuNavigation/NavCamSpace/NavCam";

// The helpers that use ASSERT return void, as the macro needs. A failed ASSERT leaves only the
// helper it is in, so the test body carries on after it.
class MenusPlay : public PlayFixture {
  protected:
    // Into the game as a returning player: the engine running, the truck ready.
    void Drive() {
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
    }
    // A key held for one frame, then let go.
    void Key(Control control) {
        // The frame between down and up lets the game see the key pressed; the frame after lets it
        // see the release, so two calls in a row count as two presses.
        player().KeyDown(KeyOf(control));
        Frames(1);
        player().KeyUp(KeyOf(control));
        Frames(1);
    }
    void OpenMenu() {
        // The same control closes an open menu, so this must be called with the menu closed;
        // otherwise the key shuts it and the check fails.
        Key(Control::Pause);
        ASSERT_TRUE(Shown(kMenu));
    }
    // Returns while the game is still easing back to full speed. A test that measures driving
    // afterwards must first wait for timeScale to reach 1.
    void CloseMenu() { ASSERT_TRUE(Tap("UI/SettingsPanel/Header/Close")); }
    // `tab` names the button in the header, which has the same name as the panel it shows under
    // the menu.
    void OpenTab(const std::string& tab) { ASSERT_TRUE(Tap("UI/SettingsPanel/Header/" + tab)); }
    static Toggle* ToggleAt(const std::string& path) { return ComponentAtPath<Toggle>(path); }
    // Drags the slider's handle to a fraction of its track.
    void SlideTo(const std::string& path, float fraction) {
        // The drag has to start on the handle, wherever the slider's present value has put it, and
        // not at the start of the track.
        const auto from = CentreOf(path + "/Handle Slide Area/Handle");
        auto* track = ComponentAtPath<RectTransform>(path + "/Handle Slide Area");
        ASSERT_TRUE(from && track);
        const auto corners = track->CanvasCorners();
        Canvas* canvas = track->rootCanvas();
        // Corners 0 and 2 are opposite, so they give the track's left and right ends. They are in
        // canvas units, while touches are in screen pixels.
        const Vector2 left = canvas->CanvasToScreen(Vector2(corners[0].x, corners[0].y));
        const Vector2 right = canvas->CanvasToScreen(Vector2(corners[2].x, corners[2].y));
        // With the ends at 200 and 600, a fraction of 0.25 drags to 300. Fractions below 0 or
        // above 1 run past an end, so the slider's own limits decide the value. The height stays
        // at the handle's.
        Drag(*from, Vector2(left.x + fraction * (right.x - left.x), from->y), 0.2f);
    }
};

TEST_F(MenusPlay, EscapeOpensTheMenuAndStopsTheGameAndTheCloseButtonRampsBackToFullSpeed) {
    Drive();
    Hold(Control::Gas);
    // Gets the truck rolling before the menu opens, so that the unchanged position below comes
    // from the stopped game and not from a parked truck.
    RunUntil([] { return Kmh() > 20; }, 30);
    Release(Control::Gas);
    OpenMenu();
    EXPECT_EQ(Time::timeScale(), 0);
    // The physics step is stopped together with the time scale, and must be back at 0.02 once the
    // ramp ends.
    EXPECT_EQ(Time::fixedDeltaTime(), 0);
    const Vector3 parked = Truck()->transform().position();
    Seconds(1);
    EXPECT_EQ(Truck()->transform().position(), parked) << "the world stands still";
    EXPECT_TRUE(Shown(kNavCam)) << "the map camera draws while the menu is open";

    CloseMenu();
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_FALSE(Shown(kNavCam));
    EXPECT_LT(Time::timeScale(), 0.2f) << "closing eases back in, never jumps";
    EXPECT_TRUE(RunUntil([] { return Time::timeScale() >= 1; }, 5));
    // The wait above accepts anything from 1 up; this exact check demands that the ramp ends on 1
    // and doesn't overshoot, as at 1.03.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(MenusPlay, ThePauseButtonOpensTheMenuAndEscapeClosesIt) {
    Drive();
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Pause"); }, 10));
    Seconds(2);  // flown back in after the intro
    ASSERT_TRUE(Tap("UI/Pause"));
    EXPECT_TRUE(Shown(kMenu));
    EXPECT_EQ(Time::timeScale(), 0);
    // Here the pause control closes the menu that the button opened: both ways in share one open
    // state.
    Key(Control::Pause);
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_TRUE(RunUntil([] { return Time::timeScale() >= 1; }, 5));
}

TEST_F(MenusPlay, EachTabShowsItsPanelAndHighlightsItsButton) {
    Drive();
    OpenMenu();
    EXPECT_TRUE(Shown("UI/SettingsPanel/Navigation")) << "the menu opens on the job panel";
    // The menu opens on Navigation, so the list starts with Settings to make the first tap a real
    // change. Each name is used for both the panel and its header button.
    const std::vector<std::string> tabs{"Settings", "Navigation", "Controls", "Garage"};
    for (const std::string& tab : tabs) {
        SCOPED_TRACE(tab);
        OpenTab(tab);
        for (const std::string& other : tabs) {
            // Checks all four panels after each tap, so a panel left open from the previous tab
            // fails as well as one that doesn't open.
            EXPECT_EQ(Shown(std::string(kMenu) + "/" + other), other == tab) << other;
            auto* background = ComponentAtPath<Image>("UI/SettingsPanel/Header/" + other);
            EXPECT_EQ(background->color.a, other == tab ? 1.0f : 0.0f) << other;
        }
    }
}

// A toggle of the menu, the saved value it must leave and a check of what it changed.
bool Visible(const char* path) { return GameObject::Find(path) != nullptr; }
// Looks the camera up on each call and keeps no pointer, because the same check runs again after a
// restart. Gives null when there is no main camera or it has no such component.
PostProcessing* MainPost() {
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    return camera ? camera->GetComponent<PostProcessing>() : nullptr;
}

// One row of the settings test. `name` becomes the end of the test's name, and the first part of
// `path` is also the tab that holds the toggle.
struct ToggleCase {
    const char* name;
    const char* path;  // under UI/SettingsPanel
    // Called twice, after the tap and after the restart, so it must find its objects afresh and
    // hold nothing between calls.
    std::function<bool()> applied;
};

// The rows are built before a game is running, so whatever reads the scene has to stay inside the
// lambdas. Each toggle listed must be off by default, which the test asserts first.
std::vector<ToggleCase> ToggleCases() {
    return std::vector<ToggleCase>{
        {"ControllerButton", "Controls/Controllers/Button",
         [] { return Prefs::Controller() == 0 && Visible("UI/Controls/Button/Left"); }},
        {"ControllerTilt", "Controls/Controllers/Tilt", [] { return Prefs::Controller() == 1; }},
        {"GearManual", "Controls/Gear/Manual",
         [] {
             // A manual gearbox shows in three places that must agree: the saved word, the truck's
             // own flag and the gear control on the screen.
             return Prefs::Gear() == "Manual" && !FindPlayerTruck()->automaticGear &&
                    Visible("UI/Controls/ManualGear");
         }},
        {"Res50", "Settings/Resolution/50",
         [] { return Prefs::Resolution() == 2 && Screen::width() == 640; }},
        {"Res100", "Settings/Resolution/100",
         [] { return Prefs::Resolution() == 1 && Screen::width() == 1280; }},
        {"QualityLow", "Settings/Graphics/Low",
         [] { return Prefs::Quality() == "Low" && QualitySettings::GetQualityLevel() == 0; }},
        {"QualityMedium", "Settings/Graphics/Medium",
         [] { return Prefs::Quality() == "Medium" && QualitySettings::GetQualityLevel() == 3; }},
        {"ShadowOff", "Settings/Shadows/Off",
         [] {
             auto* sky = ComponentAtPath<SkyDome>("Assets/Sky Dome");
             return Prefs::Shadows() == "Off" && sky->sun().shadows == LightShadows::None;
         }},
        {"GrassOff", "Settings/Grass/Off",
         [] {
             // Switching grass off hides the object but leaves it in the scene, so the lookup has
             // to include hidden objects before the flag can be read.
             return Prefs::Grass() == "Off" &&
                    !FindIncludingHidden("Map/BerlinLeipzigRoad/Grass")->activeSelf();
         }},
        {"ColorOn", "Settings/ImageEffects/On",
         [] {
             const PostProcessing* post = MainPost();
             return Prefs::ColorGrading() && post && post->profile->colorGrading.enabled;
         }},
        {"BloomOn", "Settings/Bloom/On", [] { return Prefs::Bloom() && MainPost() != nullptr; }},
    };
}

class MenuToggles : public MenusPlay, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MenuToggles, ChangesWhatItSaysAndIsKeptAfterARestart) {
    const ToggleCase& c = GetParam();
    const std::string path = std::string(kMenu) + "/" + c.path;
    // Takes the part before the first slash: "Settings/Grass/Off" gives "Settings", the header
    // button to tap.
    const std::string tab = std::string(c.path).substr(0, std::string(c.path).find('/'));
    Drive();
    OpenMenu();
    OpenTab(tab);
    // Were the toggle on already, the tap would prove nothing and the check after the restart
    // would pass on the default.
    ASSERT_FALSE(ToggleAt(path)->isOn()) << "a choice other than the default";
    ASSERT_TRUE(Tap(path));
    EXPECT_TRUE(ToggleAt(path)->isOn());
    EXPECT_TRUE(c.applied());
    CloseMenu();

    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    // Checked before the menu is opened again, so the saved value must take effect when the game
    // starts and not only when the panel is shown.
    EXPECT_TRUE(c.applied()) << "applied again from the saved value";
    OpenMenu();
    OpenTab(tab);
    EXPECT_TRUE(ToggleAt(path)->isOn()) << "the menu shows the saved choice";
}

// The names come from the table, and the test library accepts only letters, digits and underscores
// there, with no name used twice.
INSTANTIATE_TEST_SUITE_P(EverySetting, MenuToggles, ::testing::ValuesIn(ToggleCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MenusPlay, TheSlidersSetVolumeAndSteeringSensitivityAndKeepThem) {
    Drive();
    OpenMenu();
    OpenTab("Settings");
    SlideTo("UI/SettingsPanel/Settings/Sound/Slider", 0.25f);
    // A drag lands only near a quarter, so the volume really reached is kept, and the saved,
    // restored and displayed values are compared with it exactly.
    const float volume = AudioListener::volume();
    EXPECT_NEAR(volume, 0.25f, 0.05f);
    EXPECT_EQ(Prefs::Audio(), volume);
    OpenTab("Controls");
    SlideTo("UI/SettingsPanel/Controls/Sensitivity/Slider", 1.2f);  // past the end
    // The drag overshoots the track, so the result is the slider's upper limit: 0.5 is the highest
    // sensitivity.
    EXPECT_NEAR(Prefs::Sensitivity(), 0.5f, 0.01f);
    CloseMenu();

    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    EXPECT_EQ(AudioListener::volume(), volume);
    OpenMenu();
    OpenTab("Settings");
    EXPECT_EQ(ComponentAtPath<Slider>("UI/SettingsPanel/Settings/Sound/Slider")->value(), volume);
    OpenTab("Controls");
    EXPECT_NEAR(ComponentAtPath<Slider>("UI/SettingsPanel/Controls/Sensitivity/Slider")->value(),
                0.5f, 0.01f);
}

// Steering with a key turns the on-screen wheel; the sensitivity sets how far it must turn
// for full lock, so a keyboard player feels it as a gamepad or touch player does.
TEST_F(MenusPlay, TheSteeringSensitivityAppliesToTheSteeringKeys) {
    Drive();
    auto steerAfterHoldingRight = [this] {
        Hold(Control::SteerRight);
        // A quarter of a second is short enough to catch the steering on its way. Held for long,
        // both settings could reach full lock and look the same.
        Seconds(0.25f);
        const float steer = Truck()->steerInput;
        Release(Control::SteerRight);
        // Lets the steering return to the middle, so the next measurement doesn't start from a
        // wheel already turned.
        Seconds(2);
        return steer;
    };
    auto setSensitivity = [this](float fraction) {
        OpenMenu();
        OpenTab("Controls");
        SlideTo("UI/SettingsPanel/Controls/Sensitivity/Slider", fraction);
        CloseMenu();
        // While time still runs slowly, the quarter second of holding the key would turn the wheel
        // less, and the two readings could not be compared.
        RunUntil([] { return Time::timeScale() >= 1; }, 5);
    };
    setSensitivity(-0.2f);  // the least
    const float dull = steerAfterHoldingRight();
    setSensitivity(1.2f);  // the most
    const float keen = steerAfterHoldingRight();
    EXPECT_GT(dull, 0);
    EXPECT_GT(keen, dull * 1.5f) << dull << " then " << keen;
}

// The ad bridge's counting pacer keeps one decimal digit per caller: the menu's tabs count
// in the tens, its settings in the hundreds.
int PacerDigit(int tag) {
    int64_t count = TvAdsManager::InterAdCount;
    for (int i = 0; i < tag; ++i) count /= 10;
    return static_cast<int>(count % 10);
}

TEST_F(MenusPlay, OpeningCountsNothingButTheFirstTabAndEachChangeCounts) {
    // The count is static and outlives a game, so whatever earlier tests left in it must go before
    // this one starts.
    TvAdsManager::ResetRunState();
    Drive();
    OpenMenu();
    EXPECT_EQ(PacerDigit(1), 1) << "the menu selects its first tab once";
    EXPECT_EQ(PacerDigit(2), 0) << "showing the saved settings counts nothing";
    CloseMenu();
    OpenMenu();
    // Still 1 after closing and opening again: the first tab is counted on the first opening only.
    EXPECT_EQ(PacerDigit(1), 1);
    EXPECT_EQ(PacerDigit(2), 0);
    OpenTab("Settings");
    EXPECT_EQ(PacerDigit(1), 2);
    ASSERT_TRUE(Tap("UI/SettingsPanel/Settings/Shadows/Off"));
    // Choosing Off turns one toggle on and its partner off, and each of the two changes adds one
    // to the hundreds.
    EXPECT_EQ(PacerDigit(2), 2) << "both toggles of the group";
    OpenTab("Controls");
    EXPECT_EQ(PacerDigit(1), 0) << "the third tab change shows one, and the count starts again";
}

TEST_F(MenusPlay, TheTimeButtonMovesTheClockOnByOneHour) {
    Drive();
    OpenMenu();
    OpenTab("Settings");
    auto* sky = ComponentAtPath<SkyDome>("Assets/Sky Dome");
    const int64_t before = sky->ticks();
    ASSERT_TRUE(Tap("UI/SettingsPanel/Settings/Clock/Time"));
    // One hour in ticks of 100 nanoseconds: 3600 seconds times 10,000,000. The exact match also
    // relies on the clock standing still while the menu is open.
    EXPECT_EQ(sky->ticks() - before, 36'000'000'000);
}

TEST_F(MenusPlay, TheMapPansWithAFingerAndZoomsWithTwo) {
    Drive();
    OpenMenu();
    // Two objects share the work: panning moves the rig, while zooming changes the field of view
    // of the camera below it.
    GameObject* rig = FindIncludingHidden(kNavCam);
    auto* camera = ComponentAtPath<Camera>(std::string(kNavCam) + "/MenuNavCam");
    const auto centre = CentreOf(kMap);
    ASSERT_TRUE(centre);
    const Vector3 start = rig->transform().localPosition();
    ASSERT_GT(camera->fieldOfView, 40) << "room to zoom in";

    // Two fingers spreading apart zoom in.
    const Vector2 a = *centre - Vector2(40, 0), b = *centre + Vector2(40, 0);
    player().TouchDown(1, a);
    player().TouchDown(2, b);
    // A frame with both fingers resting gives the pinch a starting distance, 80 pixels, to measure
    // the first move against.
    Frames(1);
    // Each finger moves out 5 pixels a frame, so the gap grows from 80 to 180. Ten frames at 6
    // degrees make 60, enough to reach the limit of 40 from any start up to 100.
    for (int i = 1; i <= 10; ++i) {
        player().TouchMove(1, a - Vector2(5.0f * i, 0));
        player().TouchMove(2, b + Vector2(5.0f * i, 0));
        Frames(1);
    }
    player().TouchUp(1, a - Vector2(50, 0));
    player().TouchUp(2, b + Vector2(50, 0));
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 40) << "narrower by 6 degrees a frame, held at the closest zoom";

    // One finger dragging left and up moves the view right and down.
    Drag(*centre, *centre + Vector2(-100, 100), 0.3f);
    const Vector3 panned = rig->transform().localPosition();
    EXPECT_GT(panned.x, start.x);
    EXPECT_LT(panned.y, start.y);
    EXPECT_EQ(panned.z, start.z);
}

// The map opens over the city the truck stands in, every city can be brought to the middle
// zoomed in, and none is out of reach.
TEST_F(MenusPlay, TheMapOpensOverTheCityTheTruckIsInAndReachesEveryCity) {
    Drive();
    OpenMenu();
    GameObject* rig = FindIncludingHidden(kNavCam);
    auto* map = ComponentAtPath<OrbitMap>(kMap);
    ASSERT_TRUE(rig && map);
    // Straight down from the rig, on the map's plane.
    auto below = [&] {
        // The map lies flat in the world, so position on it is x and z; height is left out of the
        // distances.
        const Vector3 p = rig->transform().position();
        return Vector2(p.x, p.z);
    };
    auto pinAt = [](const std::string& city) {
        const Vector3 p =
            FindIncludingHidden(scene_paths::MenuMapPin(city))->transform().position();
        return Vector2(p.x, p.z);
    };
    ASSERT_FALSE(Prefs::CurrentCity().empty());
    EXPECT_LT(glm::length(below() - pinAt(Prefs::CurrentCity())), 0.5f) << Prefs::CurrentCity();
    auto dotColour = [](const std::string& city) {
        auto* dot = ComponentAtPath<MeshRenderer>(scene_paths::MenuMapPin(city) + "/Image/Dot");
        return dot && dot->sharedMaterial() ? dot->sharedMaterial()->color() : Color{};
    };
    EXPECT_GT(dotColour(Prefs::CurrentCity()).g, 0.9f) << "the truck's city is marked green";
    EXPECT_LT(dotColour(Prefs::CurrentCity()).r, 0.5f);
    // Picks a city that isn't the truck's, whichever that is: Vienna, or Milan when the truck is
    // in Vienna. Its dot must be strong in red.
    EXPECT_GT(dotColour(Prefs::CurrentCity() == "Vienna" ? "Milan" : "Vienna").r, 0.9f);
    // The city's name stands over the middle of the picture, above its pin.
    Frames(1);
    const std::string labels = std::string(kMap) + "/Labels/";
    auto* here = ComponentAtPath<RectTransform>(labels + Prefs::CurrentCity());
    ASSERT_NE(here, nullptr);
    EXPECT_TRUE(Shown(labels + Prefs::CurrentCity()));
    // The anchor is a fraction of the picture, so 0.5 is its middle and 0.02 allows a fiftieth of
    // its width either way.
    EXPECT_NEAR(here->anchorMin.x, 0.5f, 0.02f);
    EXPECT_NEAR(here->anchorMin.y, 0.5f, 0.02f);
    for (int32_t i = 0; i < Custom::kCityCount; ++i) {
        const std::string city(Custom::CityName(static_cast<Custom::Cities>(i)));
        // Centring is tried at the closest zoom, and the rig must be in place at once: no frame
        // runs before the distance is checked.
        map->CentreOn(FindIncludingHidden(scene_paths::MenuMapPin(city))->transform().position(),
                      map->MinD);
        EXPECT_LT(glm::length(below() - pinAt(city)), 0.5f) << city;
    }
    // At the map's resting place zoomed right out, every name is on the picture.
    map->SetMapView(1039, -1065, map->MaxD);
    // The names are placed from the new view during a frame, so reading them straight after the
    // call would show the old one.
    Frames(1);
    for (int32_t i = 0; i < Custom::kCityCount; ++i) {
        const std::string city(Custom::CityName(static_cast<Custom::Cities>(i)));
        EXPECT_TRUE(Shown(labels + city)) << city;
    }
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

constexpr const char* kKeys = "UI/SettingsPanel/Controls/Keys";

class Rebinding : public MenusPlay {
  protected:
    // Reads what the player sees in one cell of the table, where `row` is a control's name.
    std::string CellText(const char* row, const char* cell) const {
        return ComponentAtPath<Text>(std::string(kKeys) + "/" + row + "/" + cell + "/Text")->text;
    }
    // Sends a bare key, whatever it is bound to, whereas Key() above looks up the key of a
    // control.
    void TapKey(KeyCode key) {
        player().KeyDown(key);
        Frames(1);
        player().KeyUp(key);
        Frames(1);
    }
    // Asks the input mapper whether the control is held, so it tests the binding and not the
    // sound. The two frames after the release let the control go before the next key is tried.
    bool HornHeldBy(KeyCode key) {
        player().KeyDown(key);
        Frames(2);
        const bool held = player().mapper().IsHeld(Control::Horn);
        player().KeyUp(key);
        Frames(2);
        return held;
    }
};

TEST_F(Rebinding, AReboundKeyPressesItsControlAndSurvivesARestartAndResetBringsTheDefaultBack) {
    Drive();
    OpenMenu();
    OpenTab("Controls");
    EXPECT_EQ(CellText("Horn", "Keys"), "H");
    // Tapping the cell makes it wait for a key; the next key pressed becomes the binding.
    ASSERT_TRUE(Tap(std::string(kKeys) + "/Horn/Keys"));
    EXPECT_EQ(CellText("Horn", "Keys"), "Press a key");
    TapKey(KeyCode::K);
    EXPECT_EQ(CellText("Horn", "Keys"), "K");
    EXPECT_TRUE(Shown(kMenu)) << "the key went to the binding, not to the game";
    CloseMenu();
    EXPECT_TRUE(HornHeldBy(KeyCode::K));
    // The new key replaces the old one; it isn't added beside it.
    EXPECT_FALSE(HornHeldBy(KeyCode::H));

    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    EXPECT_TRUE(HornHeldBy(KeyCode::K)) << "kept in the store";
    OpenMenu();
    OpenTab("Controls");
    EXPECT_EQ(CellText("Horn", "Keys"), "K");
    ASSERT_TRUE(Tap(std::string(kKeys) + "/Reset"));
    EXPECT_EQ(CellText("Horn", "Keys"), "H");
    CloseMenu();
    EXPECT_TRUE(HornHeldBy(KeyCode::H));
}

TEST_F(Rebinding, TakingAnotherControlsKeyUnbindsItThereAndEscapeGivesUp) {
    Drive();
    OpenMenu();
    OpenTab("Controls");
    ASSERT_TRUE(Tap(std::string(kKeys) + "/Horn/Keys"));
    TapKey(KeyCode::L);  // the headlights' key
    EXPECT_EQ(CellText("Horn", "Keys"), "L");
    // A key serves one control at a time: giving L to the horn leaves the headlights with none,
    // shown as a dash.
    EXPECT_EQ(CellText("Headlights", "Keys"), "-");
    ASSERT_TRUE(Tap(std::string(kKeys) + "/Pause/Keys"));
    TapKey(KeyCode::Escape);
    EXPECT_EQ(CellText("Pause", "Keys"), "Esc") << "Esc leaves the binding as it was";
    EXPECT_TRUE(Shown(kMenu)) << "and does not close the menu";
}

}  // namespace
}  // namespace lh::test
