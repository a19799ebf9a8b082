/*
 * Checks how keys, gamepad and tilt are turned into presses on the game's on-screen controls. The
 * fixture builds a small scene whose object names form the paths the mapper looks for, with touch
 * buttons that can be held and click buttons that count. A test sets the input state, runs one or
 * more frames through the mapper and then reads the buttons or the resulting acceleration. Input
 * is global, so it is reset before and after each test.
 */
#include "app/longhaul/input/control_map.hpp"

#include <string>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/scene_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;
using app::ControlMapper;
using app::GamepadState;

// A control layout with some of the game's on-screen controls at their scene paths.
class ControlMapTest : public SceneFixture {
  protected:
    void SetUp() override {
        Input::Reset();
        ui = Make("UI");
        controls = Make("Controls", ui);
        GameObject* dash = Make("DashBoard", ui);
        gas = Touch("Gas", controls);
        brake = Touch("Brake", controls);
        retarder = Touch("Retarder", controls);
        GameObject* buttons = Make("Button", controls);
        left = Touch("Left", buttons);
        right = Touch("Right", buttons);
        buttonsHorn = Touch("Horn", buttons);
        // A second horn under the tilt layout, so a test can hide one layout and see which horn
        // responds.
        GameObject* tilt = Make("Accelerometer", controls);
        tiltHorn = Touch("Horn", tilt);
        headlights = Click("Headlights Button", dash);
        camera = Click("Change Camera Button", dash);
        pause = Click("Pause", ui);
    }
    void TearDown() override { Input::Reset(); }

    TouchButton* Touch(const char* name, GameObject* parent) {
        GameObject* o = Make(name, parent);
        o->AddComponent<RectTransform>();
        return o->AddComponent<TouchButton>();
    }
    int* Click(const char* name, GameObject* parent) {
        GameObject* o = Make(name, parent);
        o->AddComponent<RectTransform>();
        // Each counter has its own allocation, so the pointers held by the listener and the test
        // stay valid when the vector grows.
        clicks.push_back(std::make_unique<int>(0));
        int* counter = clicks.back().get();
        o->AddComponent<Button>()->onClick.AddListener([counter] { ++*counter; });
        return counter;
    }
    // One game frame of 1/60 second. The mapper runs before BeginFrame, so it sees the keys a test
    // has just changed before Input moves on to the next frame.
    void Frame(const GamepadState& pad = {}, bool accelerometer = true) {
        mapper.Apply(pad, accelerometer, 1.0f / 60);
        Input::BeginFrame();
    }

    GameObject *ui, *controls;
    TouchButton *gas, *brake, *retarder, *left, *right, *buttonsHorn, *tiltHorn;
    int *headlights, *camera, *pause;
    std::vector<std::unique_ptr<int>> clicks;
    ControlMapper mapper;
};

TEST_F(ControlMapTest, HeldKeysHoldTheirTouchButtons) {
    struct Case {
        KeyCode key;
        TouchButton* button;
    };
    const Case cases[] = {
        {KeyCode::W, gas},         {KeyCode::UpArrow, gas}, {KeyCode::S, brake},
        {KeyCode::A, left},        {KeyCode::D, right},     {KeyCode::Space, retarder},
        {KeyCode::H, buttonsHorn},
    };
    // Each key is released before the next one is tried, since W and the up arrow share the gas
    // pedal and a leftover hold would hide a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        TouchButton* button = c.button;
        Input::KeyDown(c.key);
        Frame();
        EXPECT_TRUE(button->pressing);
        Frame();
        EXPECT_TRUE(button->pressing) << "still held while the key is";
        Input::KeyUp(c.key);
        Frame();
        EXPECT_FALSE(button->pressing);
    }
    EXPECT_FALSE(gas->pressing || brake->pressing || left->pressing || right->pressing);
}

TEST_F(ControlMapTest, ClickKeysClickOncePerPress) {
    Input::KeyDown(KeyCode::L);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(*headlights, 1) << "holding L is one click";
    Input::KeyUp(KeyCode::L);
    Frame();
    Input::KeyDown(KeyCode::L);
    Frame();
    EXPECT_EQ(*headlights, 2);
    Input::KeyDown(KeyCode::C);
    Input::KeyDown(KeyCode::Escape);
    Frame();
    EXPECT_EQ(*camera, 1);
    EXPECT_EQ(*pause, 1);
}

TEST_F(ControlMapTest, TheVisibleLayoutsControlIsPressed) {
    // Hiding the parent leaves the horn under Accelerometer as the one active horn.
    GameObject::Find("UI/Controls/Button")->SetActive(false);  // tilt layout
    Input::KeyDown(KeyCode::H);
    Frame();
    EXPECT_TRUE(tiltHorn->pressing);
    EXPECT_FALSE(buttonsHorn->pressing);
}

TEST_F(ControlMapTest, MissingControlsAreLeftAlone) {
    // Hiding the parent takes the pedals with it, so W has nothing to press and the gas does not
    // count as held.
    GameObject::Find("UI/Controls")->SetActive(false);
    Input::KeyDown(KeyCode::W);
    Input::KeyDown(KeyCode::G);  // no gear button in this layout at all
    Input::KeyDown(KeyCode::E);
    Frame();
    EXPECT_FALSE(gas->pressing);
    EXPECT_FALSE(mapper.IsHeld(Control::Gas));
}

TEST_F(ControlMapTest, GamepadTriggersAndStickWorkThePedalsAndSteering) {
    GamepadState pad;
    pad.connected = true;
    // The trigger and stick values are partial, yet the touch buttons are simply pressed or not.
    pad.rightTrigger = 0.8f;
    pad.leftX = -0.9f;
    Frame(pad);
    EXPECT_TRUE(gas->pressing);
    EXPECT_TRUE(left->pressing);
    EXPECT_FALSE(brake->pressing);
    pad.rightTrigger = 0;
    pad.leftTrigger = 1;
    pad.leftX = 0;
    Frame(pad);
    EXPECT_FALSE(gas->pressing);
    EXPECT_TRUE(brake->pressing);
    EXPECT_FALSE(left->pressing);
}

TEST_F(ControlMapTest, GamepadStickOverridesTheDevicesTilt) {
    Input::SetAcceleration(Vector3(0.4f, 0, -1));
    GamepadState pad;
    pad.connected = true;
    pad.leftX = -1;
    // Sixty frames make one second, enough for the tilt to settle. The result is -0.5, not the
    // -0.1 that adding the device's 0.4 would give, so the stick replaces the tilt.
    for (int i = 0; i < 60; ++i) Frame(pad, /*accelerometer=*/true);
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-4f);
}

TEST_F(ControlMapTest, SteeringKeysTiltWhereTheDeviceCannot) {
    Input::KeyDown(KeyCode::D);
    // A held key settles at 0.25, half of what the full stick gives, and after release the tilt
    // returns to level within another second.
    for (int i = 0; i < 60; ++i) Frame({}, /*accelerometer=*/false);
    EXPECT_NEAR(Input::acceleration().x, 0.25f, 1e-4f);
    Input::KeyUp(KeyCode::D);
    for (int i = 0; i < 60; ++i) Frame({}, false);
    EXPECT_NEAR(Input::acceleration().x, 0, 1e-4f);
}

TEST_F(ControlMapTest, ReleaseAllLetsGoOfHeldControls) {
    Input::KeyDown(KeyCode::W);
    Frame();
    ASSERT_TRUE(gas->pressing);
    // Takes effect without another frame, although W is still down.
    mapper.ReleaseAll();
    EXPECT_FALSE(gas->pressing);
}

TEST_F(ControlMapTest, EveryRowNamesKeysAndAPath) {
    for (const auto& row : app::ControlTable()) {
        SCOPED_TRACE(row.label);
        EXPECT_NE(row.keys[0], KeyCode::None);
        // Fatal because the next line builds a string from the pointer, which must not be null.
        ASSERT_NE(row.paths[0], nullptr);
        // Searching backwards from position 0 can match there alone, which makes this a test for
        // the prefix.
        EXPECT_EQ(std::string(row.paths[0]).rfind("UI/", 0), 0u);
    }
}

}  // namespace
}  // namespace lh::test
