/*
 * Tests that the saved "Main" and "Welcome" scenes hold the menu objects that game code reaches by
 * path. Two tables list a path, a check to run on the object there and a wording for the failure
 * message; the Menus fixture loads a scene, finds each path and runs its check. Other tests
 * compare the camera textures with the images that show them, the starting active flags, and the
 * wiring of toggles and sliders. The last test installs a real scene manager in the frame loop,
 * presses Play and steps frames until the driving scene has replaced the start screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/environment/menu_navigation_camera.hpp"
#include "game/garage/mouse_orbit.hpp"
#include "game/garage/truck_detail.hpp"
#include "game/garage/truck_list.hpp"
#include "game/start/welcome_buttons.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {
namespace {

// One row of a path table. The check receives the object found at the path and answers whether it
// carries what is expected, so a row can test a component's presence or its settings with the same
// type.
struct MenuPath {
    std::string path;
    // Used only in the failure message, never compared with anything. It is a bare pointer, which
    // works because the tables pass string literals that live as long as the program.
    const char* needs;
    Check check;
};

const std::vector<std::string> kOnOff{"On", "Off"};

// Builds a check that is stricter than Has<ScrollRect>(): both the content and viewport references
// must be set, and the content must be the object named "Content". A scroll view pointing at some
// other object fails even though the component exists.
Check ScrollsItsContent() {
    return [](GameObject& go) {
        auto* scroll = go.GetComponent<ScrollRect>();
        // The order matters: the component and its content reference are tested before the name is
        // read through them, so an unset reference gives a failed check instead of a crash.
        return scroll != nullptr && scroll->content && scroll->viewport &&
               scroll->content->gameObject().name == "Content";
    };
}

// Every menu object the game's code looks up or fills, with the widget it expects there.
std::vector<MenuPath> MainMenuPaths() {
    std::vector<MenuPath> t;
    // Captures the table by reference and appends one row per call, so the rows keep the order of
    // the calls below. The lambda must not outlive this function.
    auto add = [&](const std::string& path, const char* needs, Check check) {
        t.push_back({path, needs, std::move(check)});
    };
    // Prefixes such as this one end in a slash, so a relative path can be appended directly: menu
    // + "Header" gives "UI/SettingsPanel/Header".
    const std::string menu = "UI/SettingsPanel/";
    add("UI", "Canvas", Has<Canvas>());
    add("UI/SettingsPanel", "RectTransform", Has<RectTransform>());
    add(menu + "Header", "Image", Has<Image>());
    add(menu + "Header/RemoveAds", "Button", Has<Button>());
    // A tab name is used for two different objects: "Garage" stands for the panel
    // "UI/SettingsPanel/Garage" and for its button "UI/SettingsPanel/Header/Garage". Renaming a
    // tab in the scene therefore means changing both.
    for (const char* tab : {"Settings", "Navigation", "Controls", "Garage"}) {
        add(menu + tab, "RectTransform", Has<RectTransform>());
        add(menu + "Header/" + tab, "Image", Has<Image>());
        add(menu + "Header/" + tab, "Button", Has<Button>());
        add(menu + "Header/" + tab + "/Image", "Image", Has<Image>());
    }
    // Eight groups, the same number that OptionGroupsAndSlidersAreWired counts under the settings
    // panel. Adding or removing a group here means changing that count too.
    const std::vector<std::pair<std::string, std::vector<std::string>>> groups{
        {"Settings/Resolution", {"50", "75", "100"}},
        {"Settings/Graphics", {"Low", "Medium", "High"}},
        {"Settings/Shadows", kOnOff},
        {"Settings/Grass", kOnOff},
        {"Settings/ImageEffects", kOnOff},
        {"Settings/Bloom", kOnOff},
        {"Controls/Controllers", {"Button", "Tilt", "Steering"}},
        {"Controls/Gear", {"Auto", "Manual"}}};
    // A group's toggles are its direct children, named after the options: "Settings/Shadows"
    // yields one ToggleGroup row plus Toggle rows for "Settings/Shadows/On" and
    // "Settings/Shadows/Off". The table above expands to 8 group rows and 19 toggle rows.
    for (const auto& [group, options] : groups) {
        add(menu + group, "ToggleGroup", Has<ToggleGroup>());
        for (const auto& option : options)
            add(menu + group + "/" + option, "Toggle", Has<Toggle>());
    }
    add(menu + "Settings/Sound/Slider", "Slider", Has<Slider>());
    add(menu + "Controls/Sensitivity/Slider", "Slider", Has<Slider>());
    add(menu + "Settings/Clock/Time", "Button", Has<Button>());

    const std::string nav = menu + "Navigation/";
    add(nav + "Nav/RawImage", "RawImage", Has<RawImage>());
    for (const char* p :
         {"Panel/Profile/Panel/Balance", "Panel/Profile/Panel/Experience", "Panel/CurrentJob/Path",
          "Panel/CurrentJob/Reward/Value", "Panel/CurrentJob/Km/Value",
          "Panel/CurrentJob/CargoDamage/Value", "Panel/CurrentJob/KMP/Value",
          "Panel/CurrentJob/Warn/Sure/Text", "Panel/CurrentJob/Perc/Fill Area/Fill/Km",
          "Jobs/Header/Block/Text", "Jobs/Warn/NotOk/Text", "Jobs/Warn/NotOk/Ad/Text"}) {
        add(nav + p, "Text", Has<Text>());
    }
    // An Image alone is not enough here: the ring must also be of the Filled type, so this row has
    // its own check rather than Has<Image>().
    add(nav + "Panel/Profile/Panel/Logo/Ring", "filled Image", [](GameObject& go) {
        auto* ring = go.GetComponent<Image>();
        return ring != nullptr && ring->type == ImageType::Filled;
    });
    add(nav + "Panel/CurrentJob/Trailer", "RawImage", Has<RawImage>());
    add(nav + "Panel/CurrentJob/Perc", "Slider", Has<Slider>());
    for (const char* p :
         {"Panel/NoJob/Button", "Panel/CurrentJob/Warn/Sure/Yes", "Jobs/GetJob/Button",
          "Jobs/Warn/Sure/Yes", "Jobs/Warn/NotOk/Ad", "Jobs/JobFromAd/Bg/Button"}) {
        add(nav + p, "Button", Has<Button>());
    }
    for (const char* p : {"Company", "Jobs/GoToCity", "Jobs/Header/Block", "Jobs/Warn",
                          "Jobs/Warn/Sure", "Jobs/JobFromAd"}) {
        add(nav + p, "RectTransform", Has<RectTransform>());
    }
    add(nav + "Jobs/ScrollView", "ScrollRect with its content", ScrollsItsContent());
    // The job template's parts share this prefix. The template itself is checked as a Button on
    // the next line, without the trailing slash.
    const std::string job = nav + "Jobs/sampleJob/";
    add(nav + "Jobs/sampleJob", "Button", Has<Button>());
    for (const char* p :
         {"Header/Text", "Reward/Value", "Distance/Value", "Load/Value", "Rating", "Lvl/Text"}) {
        add(job + p, "Text", Has<Text>());
    }
    add(job + "Trailer", "RawImage", Has<RawImage>());  // the catalogue's picture
    for (const char* p : {"Highlight", "IsOk/Ok", "IsOk/NotOk"}) {
        add(job + p, "Image", Has<Image>());
    }
    add(menu + "Garage/Garage", "TruckList", Has<TruckList>());
    add(menu + "Garage/Garage/Title/Balance", "Text", Has<Text>());
    // The catalogue copies its item templates into the lists' contents.
    add(menu + "Garage/Garage", "TruckList with both item templates", [](GameObject& go) {
        // A second row for the same path as the plain TruckList row above, so a lost component and
        // a lost template are reported with different messages. Both references are tested before
        // their names are read, and the names must match, which catches two templates assigned the
        // wrong way round.
        auto* list = go.GetComponent<TruckList>();
        return list != nullptr && list->sampleTruck && list->sampleTrailer &&
               list->sampleTruck->name == "sampleTruck" &&
               list->sampleTrailer->name == "sampleTrailer";
    });
    for (const char* list : {"Garage/Garage", "Garage/Trailers"}) {
        add(menu + list + "/ScrollView", "ScrollRect with its content", ScrollsItsContent());
    }
    for (const char* item : {"Garage/Garage/sampleTruck", "Garage/Trailers/sampleTrailer"}) {
        // Truck and trailer templates share the parts checked in this loop, including a picture
        // child called "Truck" in both. Parts required only of the truck template are added after
        // the loop.
        const std::string own = menu + item;
        add(own, "Button", Has<Button>());
        // The picture the garage renders of the model.
        add(own + "/Truck", "RawImage", Has<RawImage>());
        for (const char* p : {"/Header/Text", "/Price/Value", "/Price/Owned", "/Lvl/Text"}) {
            add(own + p, "Text", Has<Text>());
        }
    }
    // These two are asked of the truck template alone; the trailer template has no such rows.
    add(menu + "Garage/Garage/sampleTruck/Header/Driving", "Image", Has<Image>());
    add(menu + "Garage/Garage/sampleTruck/HP/Value", "Text", Has<Text>());
    const std::string detail = menu + "Garage/Garage/Detail/Panel/";
    add(detail + "Image", "RawImage", Has<RawImage>());
    for (const char* p : {"Header/Balance", "Price/Value", "Price/Owned", "Hp/Value", "Lvl"}) {
        add(detail + p, "Text", Has<Text>());
    }
    for (const char* p : {"BuyButton", "DriveButton"}) add(detail + p, "Button", Has<Button>());
    const std::string garage = menu + "Garage/";
    for (const char* p : {"Buy", "Buy/NeedMoney", "Buy/Sure", "Warn", "Customise/NoMoney",
                          "Customise/Sure", "Customise/Colors"}) {
        add(garage + p, "RectTransform", Has<RectTransform>());
    }
    for (const char* p :
         {"Buy/Sure/Text", "Warn/Bg/Text", "Customise/Apply/Text", "Customise/Sure/Bg/Text"}) {
        add(garage + p, "Text", Has<Text>());
    }
    for (const char* p : {"Buy/Sure/Yes", "Customise/Apply", "Customise/Sure/Bg/Yes"}) {
        add(garage + p, "Button", Has<Button>());
    }
    // The number is how many options the slot offers. Each option adds three rows and each slot
    // one more for its Remove button, so Bottom with 3 options gives 1 + 3 * 3 = 10 rows.
    const std::vector<std::pair<std::string, int>> slots{{"Top", 2}, {"Middle", 2}, {"Bottom", 3}};
    for (const auto& [slot, count] : slots) {
        const std::string group = garage + "Customise/Options/" + slot + "/";
        add(group + "Remove", "Button", Has<Button>());
        // Options are named from 1, not 0: for Top this visits "Top/1" and "Top/2". Raising a
        // count requires the scene to have the next numbered child with its Selected and Price
        // objects.
        for (int k = 1; k <= count; ++k) {
            add(group + std::to_string(k), "Button", Has<Button>());
            add(group + std::to_string(k) + "/Selected", "Image", Has<Image>());
            add(group + std::to_string(k) + "/Price", "Text", Has<Text>());
        }
    }
    add(garage + "Customise", "TruckDetail", Has<TruckDetail>());
    add(garage + "Customise/Preview/RawImage", "RawImage", Has<RawImage>());
    add(garage + "Customise/Preview/RawImage", "PointerEvents", Has<PointerEvents>());
    // This is the same camera whose target texture TheMapAndThePreviewShowWhatTheirCamerasDraw
    // compares with the preview image in the row above.
    add("Assets/TruckDetail/Camera", "MouseOrbit", Has<MouseOrbit>());
    // Head and Body each need the full set of nine paints, and each swatch gives a Button row and
    // a Selected row: 2 * 9 * 2 = 36 rows.
    for (const char* part : {"Head", "Body"}) {
        for (const char* paint :
             {"Grey", "Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Black", "White"}) {
            const std::string swatch = garage + "Customise/Colors/" + part + "/" + paint;
            add(swatch, "Button", Has<Button>());
            add(swatch + "/Selected", "Image", Has<Image>());
        }
    }

    const std::string shop = menu + "Iap/Bg/";
    for (const char* p : {"100_coins", "220_coins", "450_coins", "remove_ads", "remove_ads/Restore",
                          "Error/Close", "Error/Try", "Error/CloseError"}) {
        add(shop + p, "Button", Has<Button>());
    }
    for (const char* p : {"LoadingStore", "Error/Text"}) add(shop + p, "Text", Has<Text>());
    for (const char* p : {"Contacting", "Message", "Error", "remove_ads/hasReceipt"}) {
        add(shop + p, "RectTransform", Has<RectTransform>());
    }
    add("UI/Pause", "Button", Has<Button>());
    // The key table: each control's row, its cells buttons that the app rebinds.
    for (const char* cell : {"/Control", "/Keys", "/Gamepad"}) {
        add(menu + "Controls/Keys/Header" + cell, "Text", Has<Text>());
    }
    for (const char* row : {"Gas", "Horn", "GearUp", "Pause"}) {
        add(menu + "Controls/Keys/" + row + "/Control", "Text", Has<Text>());
        // Both cells are buttons with a Text child of their own, while the Control cell is plain
        // text. The header row differs again: there all three cells are Text.
        for (const char* cell : {"/Keys", "/Gamepad"}) {
            add(menu + "Controls/Keys/" + row + cell, "Button", Has<Button>());
            add(menu + "Controls/Keys/" + row + cell + "/Text", "Text", Has<Text>());
        }
    }
    add(menu + "Controls/Keys/Reset", "Button", Has<Button>());

    // These paths are written out in full because the panels sit directly under "UI", outside the
    // settings panel that the prefix covers.
    for (const char* p :
         {"UI/RepairGas/Bg/Text", "UI/RepairGas/Bg/Pay/Text", "UI/RepairGas/Bg/Watch/Text",
          "UI/RescueMenu/Window/Text", "UI/RescueMenu/Window/Yes/Text",
          "UI/RescueMenu/Window/Video/Text", "UI/JobDone/Panel/Top/Lvl", "UI/JobDone/Panel/Top/XP",
          "UI/JobDone/Panel/Top/Dist/Text", "UI/JobDone/Panel/Top/Time/Text",
          "UI/JobDone/Panel/Double/Text"}) {
        add(p, "Text", Has<Text>());
    }
    for (const char* p :
         {"Reward", "Park", "Damage", "Total", "RewardXP", "ParkXP", "DamageXP", "TotalXP"}) {
        add(std::string("UI/JobDone/Panel/Content/") + p, "Text", Has<Text>());
    }
    add("UI/JobDone/Panel/Top/Logo/Ring", "Image", Has<Image>());
    for (const char* p :
         {"UI/RepairGas/Bg/Pay", "UI/RepairGas/Bg/Watch", "UI/RescueMenu/Window/Yes",
          "UI/RescueMenu/Window/Video", "UI/JobDone/Panel/Double", "UI/Autopark/Bg/Button",
          "UI/ShowJobList/Bg/Yes"}) {
        add(p, "Button", Has<Button>());
    }
    add("UI/Autopark", "Animation", Has<Animation>());
    add("UI/Autopark/Bg/Slider", "Slider", Has<Slider>());
    add("UI/Autopark/Bg/Wrong", "RectTransform", Has<RectTransform>());
    return t;
}

// A start-screen button whose click does `action`.
Check ClickedAs(std::string action) {
    // The action is captured by value because the check runs long after ClickedAs has returned and
    // its parameter is gone. The Button and the WelcomeButtons must sit on the same object, and
    // the action must match exactly, including case.
    return [action](GameObject& go) {
        auto* buttons = go.GetComponent<WelcomeButtons>();
        return go.GetComponent<Button>() && buttons && buttons->Button == action;
    };
}

// The start screen's table, short enough to be written as a list. The three ClickedAs rows also
// pin the action string, so swapping the actions of two buttons fails even though both keep their
// components.
std::vector<MenuPath> WelcomePaths() {
    return {
        {"UI", "Canvas", Has<Canvas>()},
        {"UI/Header/Profile/Name", "Text", Has<Text>()},
        {"UI/Header/Profile/LvlVal", "Text", Has<Text>()},
        {"UI/EnterName/Bg/InputField", "InputField", Has<InputField>()},
        {"UI/EnterName/Bg/InputField/Text", "Text", Has<Text>()},
        {"UI/Vote", "RectTransform", Has<RectTransform>()},
        {"UI/Quality/Bg/Text", "Text", Has<Text>()},
        {"UI/Quality/Bg/Low/Green", "Image", Has<Image>()},
        {"UI/Quality/Bg/Medium/Green", "Image", Has<Image>()},
        {"UI/Quality/Bg/High/Green", "Image", Has<Image>()},
        {"UI/LoadScreen/Panel/Slider", "Slider", Has<Slider>()},
        {"UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text", "Text", Has<Text>()},
        {"UI/Play", "Button and WelcomeButtons \"Play\"", ClickedAs("Play")},
        {"UI/EnterName/Bg/Ok", "Button and WelcomeButtons \"EnterName\"", ClickedAs("EnterName")},
        {"UI/Vote/Bg/NeverVote", "Button and WelcomeButtons \"NeverVote\"", ClickedAs("NeverVote")},
    };
}

// Adds the table walk to the content fixture, which supplies the scene loading, the path lookup
// and the collected error lines that these tests use.
class Menus : public ContentFixture {
  protected:
    // Failures here are non-fatal, so one run reports every bad row of the table instead of
    // stopping at the first.
    void ExpectPaths(const std::vector<GameObject*>& roots, const std::vector<MenuPath>& paths) {
        for (const auto& p : paths) {
            GameObject* go = FindIn(roots, p.path);
            if (go == nullptr) {
                ADD_FAILURE() << "missing " << p.path;
                // The check takes a reference, so an object that was not found must be skipped;
                // the row has already been reported as missing.
                continue;
            }
            EXPECT_TRUE(p.check(*go)) << p.path << " has no " << p.needs;
        }
    }
};

TEST_F(Menus, EveryDrivingSceneMenuPathCarriesItsWidget) {
    const auto roots = LoadScene("Main");
    ASSERT_FALSE(roots.empty());
    // The HUD's own objects are checked with the HUD.
    for (const auto& line : errors) {
        // Loading errors are filtered by the object path inside the line, so problems elsewhere in
        // the scene do not fail this test. The leading ": " ties the match to the start of a path,
        // and the last entry, ": UI: ", matches the root object itself rather than its children.
        for (const char* panel :
             {": UI/SettingsPanel", ": UI/RepairGas", ": UI/RescueMenu", ": UI/JobDone",
              ": UI/Autopark", ": UI/ShowJobList", ": UI/Pause", ": UI: "}) {
            EXPECT_EQ(line.find(panel), std::string::npos) << line;
        }
    }
    ExpectPaths(roots, MainMenuPaths());
}

TEST_F(Menus, TheMapAndThePreviewShowWhatTheirCamerasDraw) {
    const auto roots = LoadScene("Main");
    struct Pair {
        const char* camera;
        const char* image;
        const char* texture;
    };
    for (const Pair p :
         {Pair{"Assets/MenuNavigation/NavCamSpace/NavCam/MenuNavCam",
               "UI/SettingsPanel/Navigation/Nav/RawImage", "Render/MenuMap"},
          Pair{"Assets/TruckDetail/Camera", "UI/SettingsPanel/Garage/Customise/Preview/RawImage",
               "Render/Preview"}}) {
        // The loop body is shared by both cameras, so the trace adds the camera's path to a
        // failure to tell which pair it came from.
        SCOPED_TRACE(p.camera);
        GameObject* cam = FindIn(roots, p.camera);
        GameObject* img = FindIn(roots, p.image);
        // The checks before a dereference are ASSERTs, which leave the test at once; an EXPECT
        // would carry on and read through a null pointer.
        ASSERT_NE(cam, nullptr);
        ASSERT_NE(img, nullptr);
        auto* camera = cam->GetComponent<Camera>();
        auto* image = img->GetComponent<RawImage>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(camera->targetTexture, nullptr);
        EXPECT_EQ(camera->targetTexture->name, p.texture);
        // Compares the pointers, not the names: the image must hold the very texture object the
        // camera draws into. A second copy with the same name would pass the name check above yet
        // never receive the picture.
        EXPECT_EQ(image->texture.get(), camera->targetTexture.get());
        // Nothing asks these two for renders: they draw every frame while they are on.
        EXPECT_FALSE(camera->renderOnDemand);
        // Shown undistorted: the texture has the image's shape.
        const Vector2 size = img->GetComponent<RectTransform>()->rect().size;
        // Guards the division below. The two width-to-height ratios may differ by 0.01: with a 512
        // by 256 texture (2.0), an image of 600 by 300 passes, while 610 by 300 (about 2.03)
        // fails.
        ASSERT_GT(size.y, 0);
        EXPECT_NEAR(size.x / size.y,
                    static_cast<float>(camera->targetTexture->width) /
                        static_cast<float>(camera->targetTexture->height),
                    0.01f);
    }
    // The map draws under its own light; both stay off until their menu shows them.
    GameObject* map = FindIn(roots, "Assets/MenuNavigation/NavCamSpace/NavCam/MenuNavCam");
    EXPECT_NE(map->GetComponent<MenuNavigationCamera>(), nullptr);
    // The results are used without a null check because the loop above has already found children
    // of both objects and would have left the test otherwise.
    EXPECT_FALSE(FindIn(roots, "Assets/MenuNavigation/NavCamSpace/NavCam")->activeSelf());
    EXPECT_FALSE(FindIn(roots, "Assets/TruckDetail")->activeSelf());
    // Unlike the widget test, this one accepts no loading error at all, whichever object it names.
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(Menus, EveryStartScreenPathCarriesItsWidget) {
    const auto roots = LoadScene("Welcome");
    ASSERT_FALSE(roots.empty());
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ExpectPaths(roots, WelcomePaths());
}

TEST_F(Menus, OnlyWhatTheStartShowsIsActive) {
    const auto main = LoadScene("Main");
    // Pairs a path with the active flag the object must be saved with, before any frame has run in
    // this test.
    struct Shown {
        const char* path;
        bool active;
    };
    // The menu opens on the job panel; everything the code opens later starts hidden.
    for (const Shown& s :
         std::vector<Shown>{{"UI/SettingsPanel", false},
                            {"UI/SettingsPanel/Navigation", true},
                            {"UI/SettingsPanel/Settings", false},
                            {"UI/SettingsPanel/Controls", false},
                            {"UI/SettingsPanel/Garage", false},
                            {"UI/SettingsPanel/Navigation/Panel", true},
                            {"UI/SettingsPanel/Navigation/Panel/NoJob", true},
                            {"UI/SettingsPanel/Navigation/Panel/CurrentJob", false},
                            {"UI/SettingsPanel/Navigation/Jobs", false},
                            {"UI/SettingsPanel/Navigation/Jobs/sampleJob", false},
                            {"UI/SettingsPanel/Navigation/Jobs/Warn", false},
                            {"UI/RepairGas", false},
                            {"UI/RescueMenu", false},
                            {"UI/JobDone", false},
                            {"UI/Autopark", false},
                            {"UI/ShowJobList", false},
                            {"UI/Pause", true},
                            {"UI/SettingsPanel/Iap", false},
                            {"UI/SettingsPanel/Iap/Bg/Contacting", false},
                            {"UI/SettingsPanel/Iap/Bg/Error", false},
                            {"UI/SettingsPanel/Garage/Garage/Detail", false},
                            {"UI/SettingsPanel/Garage/Garage/sampleTruck", false},
                            {"UI/SettingsPanel/Garage/Trailers", false},
                            {"UI/SettingsPanel/Garage/Buy", false},
                            {"UI/SettingsPanel/Garage/Warn", false},
                            {"UI/SettingsPanel/Garage/Customise", false},
                            {"UI/SettingsPanel/Garage/Customise/Sure", false},
                            {"UI/SettingsPanel/Garage/Customise/NoMoney", false}}) {
        GameObject* go = FindIn(main, s.path);
        ASSERT_NE(go, nullptr) << s.path;
        // Tests the object's own flag, not whether it is visible. "UI/SettingsPanel/Navigation" is
        // expected on while its parent "UI/SettingsPanel" is off, so that switching on the parent
        // alone brings up the job panel.
        EXPECT_EQ(go->activeSelf(), s.active) << s.path;
    }
    const auto welcome = LoadScene("Welcome");
    for (const Shown& s : std::vector<Shown>{{"UI/Header", true},
                                             {"UI/EnterName", true},
                                             {"UI/Play", true},
                                             {"UI/Vote", false},
                                             {"UI/Quality", false},
                                             {"UI/LoadScreen", false}}) {
        GameObject* go = FindIn(welcome, s.path);
        ASSERT_NE(go, nullptr) << s.path;
        EXPECT_EQ(go->activeSelf(), s.active) << s.path;
    }
}

// A menu group shows one saved value: its toggles share the group and one starts on; a
// slider moves its own fill.
TEST_F(Menus, OptionGroupsAndSlidersAreWired) {
    const auto roots = LoadScene("Main");
    GameObject* settings = FindIn(roots, "UI/SettingsPanel");
    ASSERT_NE(settings, nullptr);
    int groups = 0;
    // The Settings and Controls panels holding these groups start inactive, so the search has to
    // reach inactive objects; otherwise the count below could not come to 8.
    for (auto* group : settings->GetComponentsInChildren<ToggleGroup>(true)) {
        ++groups;
        int on = 0;
        // Only direct children are examined, matching the group/option paths in the table.
        // Children without a Toggle, such as a caption, are skipped.
        for (Transform* child : group->transform().children()) {
            auto* toggle = child->gameObject().GetComponent<Toggle>();
            if (toggle == nullptr) continue;
            // The toggle must point back to this very group; being its child in the hierarchy is
            // not enough.
            EXPECT_EQ(toggle->group(), group) << child->gameObject().name;
            EXPECT_TRUE(toggle->graphic) << child->gameObject().name;
            on += toggle->isOn() ? 1 : 0;
        }
        // Exactly one toggle must be on: with Low off, Medium on and High off the sum is 1. None
        // on gives 0 and two on give 2, and both fail.
        EXPECT_EQ(on, 1) << group->gameObject().name;
    }
    // Without this count the test would pass if no group were found, since the loop would then
    // check nothing.
    EXPECT_EQ(groups, 8);
    for (auto* slider : settings->GetComponentsInChildren<Slider>(true)) {
        ASSERT_TRUE(slider->fillRect) << slider->gameObject().name;
        // The fill must sit two levels below its own slider, as in "Slider/Fill Area/Fill". A
        // slider copied from another one but still moving the original's fill fails here.
        EXPECT_EQ(slider->fillRect->transform().parent()->parent(), &slider->transform());
    }
}

// Runs the scene change through a live SceneManager stepped by the loop, where the other tests
// only inspect loaded objects.
class PlayFromWelcome : public Menus {
  protected:
    PlayFromWelcome() { loop.AddSystem(SystemSlot::SceneManager, &manager); }
    // The loop holds a pointer to the manager, so it must be removed here: this body runs before
    // the manager member is destroyed.
    ~PlayFromWelcome() override { loop.RemoveSystem(&manager); }
    SceneManager manager{&registry};
};

TEST_F(PlayFromWelcome, PlayLoadsTheDrivingScene) {
    SceneManager::LoadScene("Welcome");
    // Completes the requested load, so the active scene can be checked on the next line without
    // stepping a frame.
    manager.Flush();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Welcome");
    Step();  // Start wires the button
    GameObject* play = GameObject::Find("UI/Play");
    ASSERT_NE(play, nullptr);
    // Press() must come after the Step() above, since the click handler is attached in Start. Its
    // result is asserted because without an accepted click the wait below would run to its limit.
    ASSERT_TRUE(play->GetComponent<Button>()->Press());
    EXPECT_NE(GameObject::Find("UI/LoadScreen"), nullptr);  // the bar covers the load
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Welcome");  // it loads in the background
    // The file is read on a worker thread: give it real time between frames.
    for (int frame = 0; frame < 5000 && SceneManager::ActiveSceneName() != "Main"; ++frame) {
        // Stepping lets the manager make progress, and the loop ends as soon as "Main" is active.
        // If that never happens, 5000 rounds with a sleep of at least 1 ms bound the wait, so it
        // gives up after 5 seconds or more.
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The wait loop also ends when its frames run out, so this check is what tells a finished load
    // from a timeout.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_NE(GameObject::Find("UI/DashBoard"), nullptr);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace lh::test
