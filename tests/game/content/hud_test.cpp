/*
 * Loads the Main scene afresh for each test and checks its HUD by path: objects must exist, carry
 * the components looked up on them, hold references to the intended targets and start in the right
 * visible state. Lookups go through the shared root list, which has to be filled by the scene load
 * before a test body runs. The last test goes further, from the truck catalogue in the scene to
 * each truck's prefab, and checks the dashboard canvas inside it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/resources.hpp"
#include "engine/core/layers.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/cab/dashboard_click.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/cab/steering_wheel.hpp"
#include "game/garage/truck_list.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {
namespace {

// One lookup to verify. The check is what decides the result, while `needs` is only text for the
// failure message, so the two have to be kept in step by hand when a row is edited.
struct HudPath {
    const char* path;
    const char* needs;
    Check check;
};

// Every HUD object the cab, condition and scene code and the keyboard map look up, with the
// component each lookup asks for.
std::vector<HudPath> HudPaths() {
    // A path is repeated when several components are wanted on the same object, one row for each.
    // The triple e in SteeeringWheel is part of the path and recurs in the tests below, so a
    // change of spelling has to be made in all of them together with the scene.
    return {
        {"UI/DashBoard", "DashboardButtons", Has<DashboardButtons>()},
        {"UI/DashBoard", "DashboardInputs", Has<DashboardInputs>()},
        {"UI/DashBoard/RPM/LeftIndicator", "Image", Has<Image>()},
        {"UI/DashBoard/Nav/RightIndicator", "Image", Has<Image>()},
        {"UI/DashBoard/BottomBg", "RectTransform", Has<RectTransform>()},
        {"UI/DashBoard/BottomBg/Right", "RectTransform", Has<RectTransform>()},
        {"UI/DashBoard/BottomBg/CurrentJob", "Text", Has<Text>()},
        {"UI/DashBoard/BottomBg/CargoDamage", "RectTransform", Has<RectTransform>()},
        {"UI/DashBoard/RPM", "RectTransform", Has<RectTransform>()},
        {"UI/DashBoard/RPM/RpmNeedle", "RectTransform", Has<RectTransform>()},
        {"UI/DashBoard/Nav", "RectTransform", Has<RectTransform>()},
        {"UI/DashBoard/Nav/Text/KmLeft", "Text", Has<Text>()},
        {"UI/DashBoard/InCam", "RectTransform", Has<RectTransform>()},
        {"UI/DashBoard/InCam/KmLeft", "Text", Has<Text>()},
        {"UI/DashBoard/NavPercentage", "Image", Has<Image>()},
        {"UI/DashBoard/Fuel/Radial", "Image", Has<Image>()},
        {"UI/DashBoard/Fuel/Message/Image/Text", "Text", Has<Text>()},
        {"UI/DashBoard/Fuel/FuelRunOut", "Button", Has<Button>()},
        {"UI/DashBoard/TruckDamage/Radial", "Image", Has<Image>()},
        {"UI/DashBoard/TruckDamage/Message/Image/Text", "Text", Has<Text>()},
        {"UI/DashBoard/TruckDamage/Wreck", "Button", Has<Button>()},
        {"UI/DashBoard/Change Camera Button", "Button", Has<Button>()},
        {"UI/DashBoard/Change Camera Button/Text", "Text", Has<Text>()},
        {"UI/DashBoard/Headlights Button", "Button", Has<Button>()},
        {"UI/DashBoard/Headlights Button", "DashboardClick", Has<DashboardClick>()},
        {"UI/OtherButtons/More", "DashboardClick", Has<DashboardClick>()},
        {"UI/OtherButtons/Wiper", "DashboardClick", Has<DashboardClick>()},
        {"UI/OtherButtons/Hazard", "DashboardClick", Has<DashboardClick>()},
        {"UI/OtherButtons/StartEngine", "DashboardClick", Has<DashboardClick>()},
        {"UI/Controls/Gear", "DashboardClick", Has<DashboardClick>()},
        {"UI/Controls/ConnectTrailer", "DashboardClick", Has<DashboardClick>()},
        {"UI/StartEngine", "DashboardClick", Has<DashboardClick>()},
        {"UI/DashBoard/Tow Button", "Button", Has<Button>()},
        {"UI/Controls", "MobileButtons", Has<MobileButtons>()},
        {"UI/Controls", "RectTransform", Has<RectTransform>()},
        {"UI/Controls/Gas", "TouchButton", Has<TouchButton>()},
        {"UI/Controls/Brake", "TouchButton", Has<TouchButton>()},
        {"UI/Controls/Retarder", "TouchButton", Has<TouchButton>()},
        {"UI/Controls/Button/Left", "TouchButton", Has<TouchButton>()},
        {"UI/Controls/Button/Right", "TouchButton", Has<TouchButton>()},
        {"UI/Controls/SteeeringWheel/Steering Wheel", "SteeringWheel", Has<SteeringWheel>()},
        {"UI/Controls/Gear", "Button", Has<Button>()},
        {"UI/Controls/Gear/img", "RectTransform", Has<RectTransform>()},
        {"UI/Controls/Gear/Text", "Text", Has<Text>()},
        {"UI/Controls/ManualGear/Up", "Button", Has<Button>()},
        {"UI/Controls/ManualGear/Down", "Button", Has<Button>()},
        {"UI/Controls/ManualGear/Down", "RectTransform", Has<RectTransform>()},
        {"UI/Controls/CC", "Button", Has<Button>()},
        {"UI/Controls/CC/CC", "Image", Has<Image>()},
        {"UI/Controls/ConnectTrailer", "Button", Has<Button>()},
        {"UI/StartEngine", "Button", Has<Button>()},
        {"UI/Transition", "Image", Has<Image>()},
        {"UI/Warn", "RectTransform", Has<RectTransform>()},
    };
}

// GoogleTest builds a new fixture object for each test, so nothing that one test does to `roots`
// carries over to the next.
class HudTest : public ContentFixture {
  protected:
    void SetUp() override {
        roots = LoadScene("Main");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs its
        // lookups against an empty root list.
        ASSERT_FALSE(roots.empty());
    }
    // Gives null when the path leads nowhere. A test that dereferences the result straight away
    // therefore depends on that path being in the scene.
    GameObject* At(std::string_view path) const { return FindIn(roots, path); }

    // Starting points for path lookups, among them UI and Main Camera.
    std::vector<GameObject*> roots;
};

// Faults in the scene file itself; what the scene's components report when they wake
// (missing resources and the like) belongs to their own tests.
TEST_F(HudTest, SceneFileReadsWithoutErrorLines) {
    for (const std::string& line : errors) {
        // The prefix has to stand at the very start of the line; a message that mentions the scene
        // file further in is ignored. ADD_FAILURE does not stop the loop, so one run lists each
        // matching line.
        if (line.starts_with("scenes/Main.json")) ADD_FAILURE() << line;
    }
}

TEST_F(HudTest, EveryLookedUpPathHasTheComponentItNeeds) {
    for (const HudPath& p : HudPaths()) {
        GameObject* go = At(p.path);
        // Fatal because the check dereferences the object, so a missing path ends the test at that
        // row. A wrong component is non-fatal, and the rows after it are still examined.
        ASSERT_NE(go, nullptr) << p.path;
        EXPECT_TRUE(p.check(*go)) << p.path << " needs " << p.needs;
    }
}

TEST_F(HudTest, EachSteeringLayoutHasHornAndIndicators) {
    // Two of these three layouts start inactive, so the lookup has to reach inactive objects as
    // well.
    for (const char* layout :
         {"UI/Controls/Button", "UI/Controls/Accelerometer", "UI/Controls/SteeeringWheel"}) {
        const std::string base = std::string(layout) + "/";
        GameObject* horn = At(base + "Horn");
        ASSERT_NE(horn, nullptr) << base;
        EXPECT_NE(horn->GetComponent<TouchButton>(), nullptr) << base << "Horn";
        // Unlike the horn, which needs a TouchButton, each signal needs both an Image and a Button
        // on the same object. For the first layout the paths become UI/Controls/Button/SignalLeft
        // and UI/Controls/Button/SignalRight.
        for (const char* signal : {"SignalLeft", "SignalRight"}) {
            GameObject* go = At(base + signal);
            ASSERT_NE(go, nullptr) << base << signal;
            EXPECT_NE(go->GetComponent<Image>(), nullptr) << base << signal;
            EXPECT_NE(go->GetComponent<Button>(), nullptr) << base << signal;
        }
    }
}

TEST_F(HudTest, AuthoredReferencesPointIntoTheHud) {
    auto* inputs = At("UI/DashBoard")->GetComponent<DashboardInputs>();
    ASSERT_NE(inputs, nullptr);
    // Comparing pointers catches a reference that is set but leads to another object of the right
    // type. The needle reference holds a GameObject, the fuel one an Image component, so the
    // expected sides differ.
    EXPECT_EQ(inputs->RPMNeedle.Get(), At("UI/DashBoard/RPM/RpmNeedle"));
    EXPECT_EQ(inputs->FuelGuage.Get(), At("UI/DashBoard/Fuel/Radial")->GetComponent<Image>());
    // Only checked for being set, not for which Text they lead to. The list holds addresses so
    // that the loop looks at the component's own fields.
    for (const Ref<Text>* label : {&inputs->KMHLabel, &inputs->KMHLabelInside, &inputs->SpeedType,
                                   &inputs->GearLabel, &inputs->GearLabelInside, &inputs->Hour}) {
        EXPECT_TRUE(*label);
    }

    auto* buttons = At("UI/DashBoard")->GetComponent<DashboardButtons>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->Headlights.Get(),
              At("UI/DashBoard/Headlights Button")->GetComponent<Image>());
    EXPECT_TRUE(buttons->leftIndicator);
    EXPECT_TRUE(buttons->rightIndicator);

    auto* mobile = At("UI/Controls")->GetComponent<MobileButtons>();
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->gasButton.Get(), At("UI/Controls/Gas")->GetComponent<TouchButton>());
    EXPECT_EQ(mobile->brakeButton.Get(), At("UI/Controls/Brake")->GetComponent<TouchButton>());
    // The air button is bound to the object called Retarder, so the field and object names do not
    // match here.
    EXPECT_EQ(mobile->airButton.Get(), At("UI/Controls/Retarder")->GetComponent<TouchButton>());
    EXPECT_TRUE(mobile->leftButton);
    EXPECT_TRUE(mobile->rightButton);
    // Each of the three steering layouts has its own Horn; this accepts a reference to any object,
    // not one layout's in particular.
    EXPECT_TRUE(mobile->hornButton);
    EXPECT_EQ(mobile->ccButton.Get(), At("UI/Controls/CC"));
    EXPECT_EQ(mobile->gearButton.Get(), At("UI/Controls/Gear"));
    // The wheel's parent is the layout the controls show and hide.
    ASSERT_TRUE(mobile->steeringWheel);
    EXPECT_EQ(&mobile->steeringWheel->transform().parent()->gameObject(),
              At("UI/Controls/SteeeringWheel"));
}

TEST_F(HudTest, GaugesAreRadialFills) {
    for (const char* path : {"UI/DashBoard/Fuel/Radial", "UI/DashBoard/TruckDamage/Radial"}) {
        auto* gauge = At(path)->GetComponent<Image>();
        EXPECT_EQ(gauge->type, ImageType::Filled) << path;
        EXPECT_EQ(gauge->fillMethod, FillMethod::Radial360) << path;
    }
    // The two gauges start at opposite ends: fuel with a full ring, truck damage with an empty
    // one.
    EXPECT_FLOAT_EQ(At("UI/DashBoard/Fuel/Radial")->GetComponent<Image>()->fillAmount(), 1);
    EXPECT_FLOAT_EQ(At("UI/DashBoard/TruckDamage/Radial")->GetComponent<Image>()->fillAmount(), 0);
}

TEST_F(HudTest, CanvasScalesFromTheReferenceResolution) {
    auto* canvas = At("UI")->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->scaleMode, CanvasScaleMode::ScaleWithScreenSize);
    // The reference size matters because of the scale mode checked just before. Exact comparison
    // works since both numbers are whole and fit a float without rounding.
    EXPECT_EQ(canvas->referenceResolution, Vector2(1280, 720));
}

// The intro moves or shrinks these out of view and plays their own clip to bring them back.
TEST_F(HudTest, IntroElementsCarryTheirFlyInClip) {
    // For fuel and truck damage the clip sits on the parent of the Radial image, not on the image
    // itself. One clip of any name is enough to pass.
    for (const char* path :
         {"UI/DashBoard/RPM", "UI/DashBoard/Nav", "UI/DashBoard/BottomBg", "UI/Controls",
          "UI/DashBoard/Change Camera Button", "UI/DashBoard/Headlights Button",
          "UI/DashBoard/Tow Button", "UI/DashBoard/Fuel", "UI/DashBoard/TruckDamage",
          "UI/DashBoard/NavPercentage"}) {
        auto* animation = At(path)->GetComponent<Animation>();
        ASSERT_NE(animation, nullptr) << path;
        EXPECT_FALSE(animation->clips.empty()) << path;
    }
}

// Shown by the game when needed; the fade overlay starts shown and opaque.
TEST_F(HudTest, PopUpsStartHiddenAndTheOverlayShown) {
    for (const char* path :
         {"UI/StartEngine", "UI/Warn", "UI/Controls/ConnectTrailer", "UI/DashBoard/InCam",
          "UI/DashBoard/Fuel/Message", "UI/DashBoard/Fuel/FuelRunOut",
          "UI/DashBoard/TruckDamage/Message", "UI/DashBoard/TruckDamage/Wreck",
          "UI/Controls/Accelerometer", "UI/Controls/SteeeringWheel", "UI/Controls/ManualGear"}) {
        // Reads the object's own flag, so an object that is merely hidden by an inactive parent
        // would still fail here.
        EXPECT_FALSE(At(path)->activeSelf()) << path;
    }
    GameObject* overlay = At("UI/Transition");
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FLOAT_EQ(overlay->GetComponent<Image>()->color.a, 1);
    // The overlay covers the screen but must not be a target for pointer hits, or it could take
    // input meant for the controls beneath it.
    EXPECT_FALSE(overlay->GetComponent<Image>()->raycastTarget);
}

// The cab view turns these needles instead of the screen ones; the main camera, culling the
// truck body's layer there, must still see the panel.
TEST_F(HudTest, EachTruckHasAWorldSpaceCabDashboardWithBothNeedles) {
    auto* catalogue = scene->FindObjectOfType<TruckList>(true);
    ASSERT_NE(catalogue, nullptr);
    // With an empty catalogue the loop below would pass without checking a single truck.
    ASSERT_FALSE(catalogue->Trucks.empty());
    auto* camera = At("Main Camera")->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // Clears one bit in a copy and leaves the camera itself unchanged. If the vehicle layer were
    // 3, 1u << 3 is 8, and a mask of binary 1111 would become 0111.
    const uint32_t cabMask = camera->cullingMask & ~(1u << Layers::kVehicle);
    for (const TruckList::Truck& entry : catalogue->Trucks) {
        // Adds the truck's name to failures inside the loop. A failed ASSERT still leaves the
        // whole test, so the trucks after it go unchecked.
        SCOPED_TRACE(entry.Name);
        auto prefab = Resources::Load("Truck/" + entry.Name);
        ASSERT_NE(prefab, nullptr);
        // The path is relative to the prefab's root, so the root's own name is not part of it.
        Transform* at = prefab->root().transform().Find("Chassis/Head/Interior/Canvas");
        ASSERT_NE(at, nullptr);
        auto* canvas = at->gameObject().GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode, CanvasRenderMode::WorldSpace);
        EXPECT_TRUE(cabMask & (1u << at->gameObject().layer)) << "seen from the cab";
        // A hand-sized panel, in metres.
        const Vector2 size =
            at->gameObject().GetComponent<RectTransform>()->sizeDelta * at->lossyScale().x;
        // Only the width is bounded. A panel 300 units wide at a scale of 0.001 measures 0.3 and
        // passes; left at a scale of 1 it would measure 300 and fail the upper limit.
        EXPECT_GT(size.x, 0.15f);
        EXPECT_LT(size.x, 0.6f);
        // Both needles are looked up from the canvas itself. Pivot y runs from 0 at the bottom
        // edge to 1 at the top, so a needle left with a centred pivot of 0.5 fails the 0.2 limit.
        for (const char* name : {"RpmNeedle", "KmhNeedle"}) {
            Transform* needle = at->Find(name);
            ASSERT_NE(needle, nullptr) << name;
            EXPECT_NE(needle->gameObject().GetComponent<Image>(), nullptr) << name;
            // Turned about the hub at its foot, as the screen needle is.
            EXPECT_LT(needle->gameObject().GetComponent<RectTransform>()->pivot.y, 0.2f) << name;
        }
    }
}

}  // namespace
}  // namespace lh::test
