/*
 * Covers the pause menu from several sides: muting and slow motion around it, its tabs, the map
 * view and the button that opens it. Each part has a fixture that builds a small object tree, then
 * calls the component directly or presses a button and steps frames. Components that do their work
 * on activation are added to an inactive object, given their fields and only then switched on.
 * Time scale and input are global, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/image.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/menus/menu_change.hpp"
#include "game/menus/menu_enable.hpp"
#include "game/menus/open_panel.hpp"
#include "game/menus/orbit_map.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/game/menus/menu_fixture.hpp"

namespace lh::test {
namespace {

class Pause : public MenuFixture {
  protected:
    Pause() {
        engine = Make("Engine")->AddComponent<AudioSource>();
        engine->Play();
        radio = Make("Radio")->AddComponent<AudioSource>();
        // The radio is muted before the menu opens, so a test can tell sources the menu muted from
        // those that were silent already.
        radio->mute = true;
        pause = Make("Pause")->AddComponent<MenuEnable>();
        pause->song = AudioClips().Find("MenuSong");
        map = Make("NavCam");
        map->SetActive(false);
        pause->MenuNav = map;
    }
    // The menu opening: the pause, then the freeze it does itself.
    void Open() {
        pause->Enabled();
        Time::SetTimeScale(0);
        Time::SetFixedDeltaTime(0);
    }
    // Frames until the time scale stops changing; the values it took.
    std::vector<float> RunRamp() {
        std::vector<float> seen;
        // Stops at full speed, or after 2000 frames so that a stalled ramp fails a check instead
        // of hanging.
        for (int frame = 0; frame < 2000 && Time::timeScale() < 1; ++frame) {
            const float before = Time::timeScale();
            Step();
            // Many frames pass between two raises, so only changes are kept and the length of the
            // list is the number of raises.
            if (Time::timeScale() != before) seen.push_back(Time::timeScale());
        }
        return seen;
    }

    AudioSource *engine = nullptr, *radio = nullptr;
    MenuEnable* pause = nullptr;
    GameObject* map = nullptr;
};

TEST_F(Pause, OpeningMutesTheGamePlaysTheTuneAndShowsTheMap) {
    Open();
    EXPECT_TRUE(engine->mute);
    auto* tune = pause->GetComponent<AudioSource>();
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->isPlaying());
    EXPECT_TRUE(tune->loop);
    EXPECT_FLOAT_EQ(tune->volume, 0.7f);
    // The tune starts while the game's sources are being muted, and its own source must not be
    // caught by that.
    EXPECT_FALSE(tune->mute);
    EXPECT_TRUE(map->activeSelf());
}

TEST_F(Pause, ClosingUnmutesOnlyWhatOpeningMuted) {
    Open();
    pause->Disabled();
    Step();
    EXPECT_FALSE(engine->mute);
    EXPECT_TRUE(radio->mute) << "muted before the menu opened";
    EXPECT_EQ(pause->GetComponent<AudioSource>(), nullptr) << "the tune goes";
    EXPECT_FALSE(map->activeSelf());
}

// The first raise goes from 0.02 to 0.06, a step of 0.04. At that pace 24 raises give 0.98 and a
// 25th would give 1.02, so the end has to be held at 1 exactly.
TEST_F(Pause, TheRampRaisesTwentyFiveTimesAndEndsAtExactlyOne) {
    // A step chosen by the test shows that closing takes the physics step from the vehicle
    // settings, after Open has set it to 0. The settings are shared, hence the reset at the end.
    VehicleSettings::Instance().fixedTimeStep = 0.025f;
    Open();
    pause->Disabled();
    // The first raise happens as the ramp starts, from 0.02.
    std::vector<float> seen{Time::timeScale()};
    EXPECT_NEAR(seen.front(), 0.06f, 1e-5f);
    for (float v : RunRamp()) seen.push_back(v);
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.025f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    VehicleSettings::Reset();
}

TEST_F(Pause, TheRampStandsStillWhileTheMenuIsOpenAgainAndASecondCloseStartsItAfresh) {
    Open();
    pause->Disabled();
    // 150 frames are 2.5 seconds, enough to start the ramp but not to finish it. The two asserts
    // make sure the menu reopens in the middle.
    Step(1.0f / 60, 150);
    const float halfWay = Time::timeScale();
    ASSERT_GT(halfWay, 0.06f);
    ASSERT_LT(halfWay, 1);
    Open();
    // The interrupted ramp gets 30 frames in which it could wrongly raise the scale while the game
    // is frozen.
    Step(1.0f / 60, 30);
    EXPECT_EQ(Time::timeScale(), 0);
    pause->Disabled();
    EXPECT_NEAR(Time::timeScale(), 0.06f, 1e-5f) << "one ramp, from the start";
    RunRamp();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // A leftover ramp from the first close would still change the scale in these frames.
    Step(1.0f / 60, 10);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "no stale ramp overshoots afterwards";
}

// The payout panel reaches the ramp through PauseMenuLink, without opening the menu. The first
// raise happens inside the call, so RunRamp sees the other 24 of the 25.
TEST_F(Pause, ThePayoutPanelsContinueRampsAsTheMenuDoes) {
    auto* link = FindLinkOn<PauseMenuLink>(&pause->gameObject());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->MenuSong(), pause->song);
    Time::SetTimeScale(0.02f);
    link->RampToFullSpeed();
    EXPECT_LT(Time::timeScale(), 0.1f);
    EXPECT_EQ(RunRamp().size(), 24u);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Pause, ClosingWhileThePauseButtonIsHiddenGivesEverythingBackAtOnce) {
    Open();
    // With its object inactive the component does not spread the return over frames. No frame is
    // stepped before the checks, so scale, physics step and sound must be back when Disabled
    // returns.
    pause->gameObject().SetActive(false);
    pause->Disabled();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), VehicleSettings::Instance().fixedTimeStep);
    EXPECT_FALSE(engine->mute);
}

// ---- tabs ----

class TabListener : public Component, public MenuLink {
  public:
    // Stores a copy of each tab name in order, so a test can check both the last tab and how many
    // were announced.
    void OnMenuChanged(std::string_view tab) override { tabs.emplace_back(tab); }
    std::vector<std::string> tabs;
};

class Tabs : public MenuFixture {
  protected:
    // Tabs and panels share their names but have different parents, Header and SettingsPanel. One
    // listener sits under Assets/MenuNavigation and one on an unrelated object, to show how far a
    // tab change is passed on.
    Tabs() {
        GameObject* ui = Make("UI");
        GameObject* panel = Make("SettingsPanel", ui);
        // The job board's map listens from the menu map, where it draws.
        listener = Make("MenuNavigation", Make("Assets"))->AddComponent<TabListener>();
        elsewhere = Make("Traffic")->AddComponent<TabListener>();
        header = Make("Header", panel);
        for (const char* name : {"Settings", "Navigation", "Controls", "Garage"}) {
            GameObject* tab = Make(name, header);
            // Starts fully transparent, so an alpha of 1 later can only come from being selected.
            tab->AddComponent<Image>()->color = Color{1, 1, 1, 0};
            tab->AddComponent<Button>();
            Make("Image", tab)->AddComponent<Image>()->sprite = std::string("Icon/") + name;
            panels.push_back(Make(name, panel));
        }
        header->SetActive(false);
        change = header->AddComponent<MenuChange>();
        change->settings = Tab("Settings");
        change->nav = Tab("Navigation");
        change->controls = Tab("Controls");
        change->garage = Tab("Garage");
        change->settingsSelected = "Icon/Settings/Selected";
        change->navSelected = "Icon/Navigation/Selected";
        change->controlsSelected = "Icon/Controls/Selected";
        change->garageSelected = "Icon/Garage/Selected";
        // All tabs and selected icons are set by now. Activation picks the first tab, so switching
        // on earlier would run it with empty fields.
        header->SetActive(true);
    }
    // Searches below the header, so it returns the tab and not the panel of the same name. The
    // result is dereferenced without a check, so the name must exist.
    GameObject* Tab(const char* name) const {
        return &header->transform().Find(name)->gameObject();
    }
    float Alpha(const char* name) const { return Tab(name)->GetComponent<Image>()->color.a; }
    std::string Icon(const char* name) const {
        return Tab(name)->transform().Find("Image")->gameObject().GetComponent<Image>()->sprite;
    }

    TabListener* listener = nullptr;
    TabListener* elsewhere = nullptr;  // outside the menu and its map: never told
    GameObject* header = nullptr;
    std::vector<GameObject*> panels;
    MenuChange* change = nullptr;
};

// Opening the menu counts as a tab change of its own: one ad request and one message to the
// listener, which the later tests have to include in their totals.
TEST_F(Tabs, CreationSelectsNavigationAndCountsOnce) {
    EXPECT_EQ(Alpha("Navigation"), 1);
    EXPECT_EQ(Alpha("Settings"), 0);
    EXPECT_EQ(Icon("Navigation"), "Icon/Navigation/Selected");
    EXPECT_EQ(Icon("Garage"), "Icon/Garage");
    ASSERT_EQ(ads.calls.size(), 1u);
    EXPECT_EQ(ads.calls[0].countTag, 1);
    EXPECT_EQ(ads.calls[0].showCount, 3);
    EXPECT_EQ(ads.calls[0].configId, "INTERSTITIAL_01");
    EXPECT_EQ(listener->tabs, std::vector<std::string>{"Navigation"});
}

TEST_F(Tabs, ATabButtonShowsItsPanelHighlightsItAndTellsTheJobMap) {
    Tab("Garage")->GetComponent<Button>()->Press();
    EXPECT_EQ(Alpha("Garage"), 1);
    EXPECT_EQ(Alpha("Navigation"), 0);
    // The icon goes back to the sprite it had before selection, not to an empty one.
    EXPECT_EQ(Icon("Navigation"), "Icon/Navigation");
    EXPECT_EQ(Icon("Garage"), "Icon/Garage/Selected");
    for (GameObject* p : panels) EXPECT_EQ(p->activeSelf(), p->name == "Garage") << p->name;
    EXPECT_EQ(ads.calls.size(), 2u);
    EXPECT_EQ(listener->tabs.back(), "Garage");
    EXPECT_TRUE(elsewhere->tabs.empty());
}

// An unknown name still reaches the ad counter, giving 2 calls with the one from creation. The
// highlight stays and the listener hears nothing new.
TEST_F(Tabs, AnUnknownTabChangesNoHighlightButStillCounts) {
    change->OnMenuChanged("Shop");
    EXPECT_EQ(Alpha("Navigation"), 1);
    EXPECT_EQ(ads.calls.size(), 2u);
    EXPECT_EQ(listener->tabs.size(), 1u);
}

// ---- the map view ----

class MapView : public MenuFixture {
  protected:
    // The rig starts at depth -1000, which panning must keep. The image stays inactive until
    // NavCam is set, because activation already moves the rig. Input is global, so it is reset
    // before and after each test.
    MapView() {
        GameObject* rig = Make("NavCam");
        rig->transform().SetLocalPosition(Vector3(0, 0, -1000));
        camera = Make("MenuNavCam", rig)->AddComponent<Camera>();
        GameObject* image = Make("RawImage");
        image->SetActive(false);
        map = image->AddComponent<OrbitMap>();
        map->NavCam = rig;
        image->SetActive(true);
        Input::Reset();
        Input::SetTouchSupported(true);
    }
    ~MapView() override { Input::Reset(); }
    Vector3 Rig() const { return map->NavCam->transform().localPosition(); }

    Camera* camera = nullptr;
    OrbitMap* map = nullptr;
};

TEST_F(MapView, CreationPlacesTheRigAtItsRestingPlace) {
    EXPECT_EQ(Rig(), Vector3(1039, -1065, -1000));
    EXPECT_EQ(camera->fieldOfView, 70);
}

struct Limit {
    const char* name;
    float x, y;
    float wantX, wantY;
};

// MapView is already a test fixture, so the parameter comes in through WithParamInterface and not
// through a second fixture base.
class MapLimits : public MapView, public ::testing::WithParamInterface<Limit> {};

// At the resting zoom (field of view 70, 40 per cent in) x is held in [510, 1200] and y in
// [-1580, -925].
TEST_P(MapLimits, AtFortyPerCentZoom) {
    const Limit& l = GetParam();
    // Writes the position directly, past any panning, so ApplyLimits alone is tested. It must
    // correct the two fields and also move the rig to match.
    map->m_orbitX = l.x;
    map->m_orbitY = l.y;
    map->ApplyLimits();
    EXPECT_FLOAT_EQ(map->m_orbitX, l.wantX);
    EXPECT_FLOAT_EQ(map->m_orbitY, l.wantY);
    EXPECT_EQ(Rig(), Vector3(l.wantX, l.wantY, -1000));
}

// Each outer case pushes one axis past one edge and leaves the other at rest, so a mixed-up axis
// or edge would show.
INSTANTIATE_TEST_SUITE_P(Pan, MapLimits,
                         ::testing::Values(Limit{"Inside", 1039, -1065, 1039, -1065},
                                           Limit{"FarWest", 0, -1065, 510, -1065},
                                           Limit{"FarEast", 5000, -1065, 1200, -1065},
                                           Limit{"FarSouth", 1039, -9000, 1039, -1580},
                                           Limit{"FarNorth", 1039, 0, 1039, -925}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MapView, TheJobBoardCentresTheMapWithinItsLimits) {
    auto* link = FindLinkOn<MenuMapLink>(&map->gameObject());
    ASSERT_NE(link, nullptr);
    link->SetMapView(1000, -1000, 50);  // 80 per cent in
    EXPECT_EQ(Rig(), Vector3(1000, -1000, -1000));
    EXPECT_EQ(camera->fieldOfView, 50);
    link->SetMapView(-17000, -1000, 50);
    // The western limit moves out as the map zooms in: 790 - 7 * 40 = 510 at 40 per cent, but 790
    // - 7 * 80 = 230 at 80 per cent. A limit worked out from the old zoom would give the wrong
    // edge.
    EXPECT_FLOAT_EQ(map->m_orbitX, 790 - 7 * 80);
}

TEST_F(MapView, TwoFingersMovingTenPixelsApartZoomInBySixDegreesDownToForty) {
    map->clicked = true;
    Input::TouchDown(1, Vector2(100, 100));
    Input::TouchDown(2, Vector2(200, 100));
    // Lets one frame pass with both fingers down and still, before the gap between them starts to
    // change.
    Step();
    std::vector<float> fov;
    for (int i = 1; i <= 8; ++i) {
        // Each round is one input frame in which both fingers move 5 pixels outwards, widening the
        // gap by 10. Five rounds take 70 down to 40, and the last three must stay there.
        Input::BeginFrame();
        Input::TouchMove(1, Vector2(100 - 5.0f * i, 100));
        Input::TouchMove(2, Vector2(200 + 5.0f * i, 100));
        map->Update();
        fov.push_back(camera->fieldOfView);
    }
    EXPECT_FLOAT_EQ(fov[0], 64);
    EXPECT_FLOAT_EQ(fov[1], 58);
    EXPECT_FLOAT_EQ(fov.back(), 40);
}

TEST_F(MapView, AFingerPansOnlyWhilePressedOnTheMap) {
    Input::TouchDown(1, Vector2(100, 100));
    Input::BeginFrame();
    Input::TouchMove(1, Vector2(90, 110));
    map->Update();
    // This move is dropped for good: once the map is pressed, only the next movement counts.
    EXPECT_EQ(Rig(), Vector3(1039, -1065, -1000)) << "not pressed on the map";
    map->clicked = true;
    Input::BeginFrame();
    Input::TouchMove(1, Vector2(80, 120));
    map->Update();
    // Only the last move counts, 10 pixels left and 10 up. The map moves 20 units the opposite way
    // on each axis, to 1059 and -1085, well inside the limits, so no clamping hides the result.
    EXPECT_FLOAT_EQ(map->m_orbitX, 1039 + 10 * 20 * 0.1f);
    EXPECT_FLOAT_EQ(map->m_orbitY, -1065 - 10 * 20 * 0.1f);
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

// The button object stays inactive until OpenPanel knows its panel and the names that block it.
// The same button opens and closes the menu.
class PauseButton : public MenuFixture {
  protected:
    PauseButton() {
        menu = Make("SettingsPanel");
        menu->SetActive(false);
        rescue = Make("RescueMenu");
        rescue->SetActive(false);
        GameObject* pause = Make("Pause");
        pause->SetActive(false);
        button = pause->AddComponent<Button>();
        auto* open = pause->AddComponent<OpenPanel>();
        open->panel = menu;
        open->blockedBy = {"RescueMenu"};
        pause->SetActive(true);
    }
    GameObject *menu = nullptr, *rescue = nullptr;
    Button* button = nullptr;
};

TEST_F(PauseButton, OpensAndClosesTheMenu) {
    button->Press();
    EXPECT_TRUE(menu->activeSelf());
    button->Press();
    EXPECT_FALSE(menu->activeSelf());
}

// While an object named in blockedBy is active the press does nothing. It is not remembered
// either: the menu opens only on a new press after the blocker has gone.
TEST_F(PauseButton, DoesNotOpenOverAPanelThatStoppedTheGame) {
    rescue->SetActive(true);
    button->Press();
    EXPECT_FALSE(menu->activeSelf());
    rescue->SetActive(false);
    button->Press();
    EXPECT_TRUE(menu->activeSelf());
}

}  // namespace
}  // namespace lh::test
