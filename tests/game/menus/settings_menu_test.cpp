/*
 * Builds the settings menu as an object tree and checks what opening, clicking and closing it do
 * to the graphics controller, the ad calls, the clock and the game's time scale. The constructor
 * leaves the panel inactive, so a test writes its preferences first and then opens the panel,
 * which makes the menu show them. Clicks go through the toggles' own pointer handler. Effects are
 * read back from the recording component, the `ads` recorder, the sky dome and the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/menus/menu_enable.hpp"
#include "game/menus/on_settings_enable.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "platform/sky/sky_dome.hpp"
#include "tests/game/menus/menu_fixture.hpp"

namespace lh::test {
namespace {

// What the settings ask of the driving-scene controller.
class RecordingGraphics : public Component, public GraphicsSettingsLink {
  public:
    // Keeps the divisors in call order, so an empty list proves that nothing was applied and {2}
    // proves exactly one call.
    void SetResolution(float res) override { resolutions.push_back(res); }
    void _setPostEffects() override { ++postEffects; }
    std::vector<float> resolutions;
    int postEffects = 0;
};

// The menu as the layout builds it, hidden until opened: a Settings tab with resolution,
// graphics and the clock, a Controls tab with the controller choice, and the profile.
class SettingsMenu : public MenuFixture {
  protected:
    SettingsMenu() {
        GameObject* camera = Make("Main Camera");
        camera->tag = "MainCamera";
        graphics = camera->AddComponent<RecordingGraphics>();
        sky = Make("Sky Dome", Make("Assets"))->AddComponent<SkyDome>();

        GameObject* ui = Make("UI");
        panel = Make("SettingsPanel", ui);
        // Made inactive before it has any content, so Open() is the first activation the menu
        // sees, after the test has written its preferences.
        panel->SetActive(false);
        GameObject* settings = Make("Settings", panel);
        // The tests index these options by position. The saved value is a divisor and runs the
        // other way: 2 shows "50" at index 0, 1.5 shows "75" at index 1 and 1 shows "100" at index
        // 2.
        resolution = Options(Make("Resolution", settings),
                             {{"50", "Res50"}, {"75", "Res75"}, {"100", "Res100"}});
        quality =
            Options(Make("Graphics", settings),
                    {{"Low", "QualityLow"}, {"Medium", "QualityMedium"}, {"High", "QualityHigh"}});
        time = ButtonControl(Make("Clock", settings), "Time", "Time");
        GameObject* nav = Make("Navigation", panel);
        GameObject* profile = Make("Panel", Make("Profile", Make("Panel", nav)));
        balance = Make("Balance", profile)->AddComponent<Text>();
        level = Make("Experience", profile)->AddComponent<Text>();
        ring = Make("Ring", Make("Logo", profile))->AddComponent<Image>();
        GameObject* controls = Make("Controls", panel);
        controllers = Options(Make("Controllers", controls), {{"Button", "ControllerButton"},
                                                              {"Tilt", "ControllerTilt"},
                                                              {"Steering", "ControllerSteer"}});
        GameObject* garage = Make("Garage", panel);
        menu = panel->AddComponent<OnSettingsEnable>();
        // The links are filled in while the panel is still inactive, so they are in place when
        // Open() first enables the menu.
        menu->settings = settings;
        menu->nav = nav;
        menu->controls = controls;
        menu->garage = garage;
        pause = Make("Pause", ui);
        // Closing depends on this object: with it the time scale starts to rise again, without it
        // the scale stays at 0.
        pause->AddComponent<MenuEnable>();
    }

    void Open() { panel->SetActive(true); }
    void Close() { panel->SetActive(false); }
    static void Click(Toggle* toggle) { toggle->OnPointerClick({}); }

    RecordingGraphics* graphics = nullptr;
    SkyDome* sky = nullptr;
    GameObject* panel = nullptr;
    GameObject* pause = nullptr;
    OnSettingsEnable* menu = nullptr;
    std::vector<Toggle*> resolution, quality, controllers;
    Button* time = nullptr;
    Text *balance = nullptr, *level = nullptr;
    Image* ring = nullptr;
};

TEST_F(SettingsMenu, OpeningShowsTheSavedValuesWithoutApplyingSavingOrCountingAndFreezesTheGame) {
    Prefs::SetResolution(1.5f);
    Prefs::SetQuality("Medium");
    Prefs::SetController(1);
    // Committing clears the test's own pending writes, so the HasPendingChanges() check below
    // reports only what opening the menu wrote.
    Store::Instance().Commit();

    Open();
    EXPECT_TRUE(resolution[1]->isOn());
    EXPECT_TRUE(quality[1]->isOn());
    EXPECT_FALSE(quality[0]->isOn());
    EXPECT_TRUE(controllers[1]->isOn());
    EXPECT_TRUE(graphics->resolutions.empty());
    EXPECT_TRUE(ads.calls.empty());
    EXPECT_FALSE(Store::Instance().HasPendingChanges());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Time::fixedDeltaTime(), 0);
    // Live again once open.
    for (Toggle* t : resolution) EXPECT_TRUE(t->GetComponent<SettingMenuButtons>()->triggerChange);
}

TEST_F(SettingsMenu, AGroupSwitchCountsBothTogglesButOnlyTheOneSwitchedOnActs) {
    Open();
    ASSERT_TRUE(resolution[1]->isOn());  // the default divisor 1.5
    // Turning "50" on turns "75" off in the same group, so two toggles change and two ad calls are
    // counted, but just one divisor, 2, reaches the graphics.
    Click(resolution[0]);
    EXPECT_EQ(graphics->resolutions, std::vector<float>{2});
    ASSERT_EQ(ads.calls.size(), 2u);
    for (const auto& call : ads.calls) {
        EXPECT_EQ(call.countTag, 2);
        EXPECT_EQ(call.showCount, 3);
        EXPECT_EQ(call.configId, "inter_risk");
    }
}

TEST_F(SettingsMenu, TheControlsOfAPanelThatWasNeverOpenedStillShowTheSavedChoice) {
    // The tabs start hidden: their toggles must know their groups at the first opening.
    Prefs::SetController(0);
    // The saved 0 differs from the default controller 2, so a menu that ignored the saved choice
    // would fail here.
    Open();
    EXPECT_TRUE(controllers[0]->isOn());
    EXPECT_FALSE(controllers[2]->isOn());
    // Checked again after activating the tab, because enabling the toggles could itself change
    // which one of the group is on.
    panel->transform().Find("Controls")->gameObject().SetActive(true);
    EXPECT_TRUE(controllers[0]->isOn());
    EXPECT_FALSE(controllers[2]->isOn());
}

// One saved pair and the options it should light. The name becomes the test's suffix, so it must
// be unique and made of letters and digits.
struct Fallback {
    const char* name;
    float resolution;
    const char* quality;
    int resolutionShown;  // index of 50, 75, 100
    int qualityShown;     // index of Low, Medium, High
};

class SettingsMenuFallbacks : public SettingsMenu,
                              public ::testing::WithParamInterface<Fallback> {};

TEST_P(SettingsMenuFallbacks, ShowTheirOption) {
    const Fallback& f = GetParam();
    Prefs::SetResolution(f.resolution);
    Prefs::SetQuality(f.quality);
    Open();
    EXPECT_TRUE(resolution[static_cast<size_t>(f.resolutionShown)]->isOn());
    EXPECT_TRUE(quality[static_cast<size_t>(f.qualityShown)]->isOn());
}

// The divisor 1.25 lies between those of "100" and "75" yet shows "50", so an unmatched divisor
// goes to index 0 and not to the nearest option.
INSTANTIATE_TEST_SUITE_P(Saved, SettingsMenuFallbacks,
                         ::testing::Values(Fallback{"Full", 1, "High", 2, 2},
                                           Fallback{"ThreeQuarters", 1.5f, "Medium", 1, 1},
                                           Fallback{"Half", 2, "Low", 0, 0},
                                           Fallback{"AnOddDivisorShowsHalf", 1.25f, "High", 0, 2},
                                           Fallback{"AnUnknownQualityShowsLow", 1, "Ultra", 2, 0},
                                           Fallback{"AnEmptyQualityShowsLow", 1, "", 2, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingsMenu, TimeAtElevenAtNightMovesOnToMidnightOfTheNextDay) {
    // At 36,000,000,000 ticks to the hour, a tick is 100 nanoseconds.
    constexpr int64_t kHour = 36'000'000'000;
    const int64_t day = 739'000 * 24 * kHour;
    sky->SetTicks(day + 23 * kHour + kHour / 2);
    Open();
    time->Press();
    // One press adds an hour to the full tick count: 23.5 hours become 24.5, which carries into
    // the next day and reads as hour 0.5.
    EXPECT_EQ(sky->ticks(), day + 24 * kHour + kHour / 2);
    EXPECT_NEAR(sky->hour(), 0.5f, 1e-3f);
    EXPECT_EQ(ads.calls.size(), 1u);
}

TEST_F(SettingsMenu, SetTriggerReachesExactlyTwoLevelsDown) {
    GameObject* item = Make("Item");
    GameObject* child = Make("Row", item);
    auto* one = child->AddComponent<SettingMenuButtons>();
    GameObject* grandchild = Make("Control", child);
    auto* two = grandchild->AddComponent<SettingMenuButtons>();
    auto* three = Make("Deeper", grandchild)->AddComponent<SettingMenuButtons>();
    // Counted from the item, "Row" is one level down, "Control" two and "Deeper" three. Just the
    // middle one loses its flag, so the depth of the layout matters to callers.
    OnSettingsEnable::SetTrigger(false, item);
    EXPECT_TRUE(one->triggerChange);
    EXPECT_FALSE(two->triggerChange);
    EXPECT_TRUE(three->triggerChange);
}

TEST_F(SettingsMenu, TheProfileShowsBalanceLevelAndExperience) {
    Prefs::SetMoney(12500);
    Prefs::SetLevel(3);
    const int32_t needed = RavoTools::XpToLevelUp(3);
    Prefs::SetXp(needed / 4);
    Open();
    EXPECT_EQ(balance->text, RavoTools::MoneyStr(12500));
    EXPECT_EQ(level->text, "3");
    // The quarter was cut to a whole number when saved, so the expected fill divides that same
    // integer; a plain 0.25 would be wrong if `needed` is not a multiple of 4.
    EXPECT_NEAR(ring->fillAmount(), static_cast<float>(needed / 4) / static_cast<float>(needed),
                1e-6f);
}

TEST_F(SettingsMenu, ClosingRampsBackAndWithoutAPauseButtonDoesNothing) {
    Open();
    Close();
    EXPECT_GT(Time::timeScale(), 0);
    EXPECT_LT(Time::timeScale(), 0.1f) << "the ramp's first raise";

    Destroy(pause);
    Step();
    // Opening sets the scale to 0 again, so a 0 after the next Close() shows that no ramp was
    // started.
    Open();
    Close();
    EXPECT_EQ(Time::timeScale(), 0) << "no pause object: closing has nothing to call";
}

TEST_F(SettingsMenu, WithAdsRemovedTheHeadersRemoveAdsButtonIsHiddenAtEachOpening) {
    GameObject* removeAds = Make("RemoveAds", Make("Header", panel));
    Prefs::SetMember(false);
    Open();
    EXPECT_FALSE(removeAds->activeSelf());
    Close();
    // Switched back on by hand so that the second opening has something to hide; otherwise the
    // last check would pass on the first opening's work.
    removeAds->SetActive(true);
    Open();
    EXPECT_FALSE(removeAds->activeSelf());
}

TEST_F(SettingsMenu, TheQuitButtonsFlagIsTheMenus) {
    ASSERT_TRUE(menu->showAd);
    // Goes through the link interface found on the panel and then reads the menu's own field,
    // which shows that both are the same flag.
    FindLinkOn<SettingsPanelLink>(panel)->SetShowAd(false);
    EXPECT_FALSE(menu->showAd);
}

}  // namespace
}  // namespace lh::test
