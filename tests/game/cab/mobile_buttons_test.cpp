/*
 * Checks how touch buttons, tilt and the on-screen steering wheel become gas, brake and steering
 * values on the truck. MobileButtons sits between them: each frame it moves its own input values
 * from the pressed state of the buttons, then passes them to the truck and drives the brake lamps,
 * the lens colour and the air sounds. It also arranges the controls on screen for the chosen
 * steering mode and points the dashboard at the indicator images of the visible panel. The last
 * tests take SteeringWheel alone, from pointer events to its angle.
 */
#include "game/cab/mobile_buttons.hpp"

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/cab/steering_wheel.hpp"
#include "game/common/button_tints.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {
namespace {

constexpr float kDtF = 0.02f;  // the physics step the rates use

class MobileButtonsTest : public CabFixture {
  protected:
    MobileButtonsTest() {
        // Input is shared by all tests, so a tilt left by an earlier one has to be cleared.
        Input::Reset();
        db = AddDashboard();
        GameObject* controlsObject = Path(At("UI"), "Controls");
        for (const char* name : {"Gas", "Brake", "Air", "Left", "Right", "Handbrake"}) {
            buttons[name] = Path(controlsObject, name)->AddComponent<TouchButton>();
        }
        Path(controlsObject, "Brake/Image");
        Path(controlsObject, "Air/Image");
        // The layout test relies on these places: tilt mode moves the brake to where Left stands,
        // and buttons mode must bring it back here.
        buttons["Brake"]->transform().SetLocalPosition({300, 50, 0});
        buttons["Air"]->transform().SetLocalPosition({200, 50, 0});
        buttons["Left"]->transform().SetLocalPosition({-400, 60, 0});
        // Each steering mode has a panel with its own indicator images and horn. Panels are found
        // by path, so their names have to keep this exact spelling.
        for (const char* panel : {"Button", "Accelerometer", "SteeeringWheel"}) {
            GameObject* p = Path(controlsObject, panel);
            Path(p, "SignalLeft")->AddComponent<Image>();
            Path(p, "SignalRight")->AddComponent<Image>();
            Path(p, "Horn")->AddComponent<TouchButton>();
        }
        wheel =
            Path(controlsObject, "SteeeringWheel/Steering Wheel")->AddComponent<SteeringWheel>();
        Path(controlsObject, "ManualGear/Down")->AddComponent<RectTransform>();
    }

    MobileButtons* AddControls(int mode = MobileButtons::kButtons) {
        // The mode is stored before the component exists, so that its first frame sets up the
        // right layout.
        Prefs::SetController(mode);
        {
            // All the buttons and the wheel are assigned within the batch, ahead of the frame in
            // which the component sets itself up.
            Scene::LifecycleBatch batch(*scene);
            controls = At("UI/Controls")->AddComponent<MobileButtons>();
            controls->gasButton = buttons["Gas"];
            controls->brakeButton = buttons["Brake"];
            controls->airButton = buttons["Air"];
            controls->leftButton = buttons["Left"];
            controls->rightButton = buttons["Right"];
            controls->handbrakeButton = buttons["Handbrake"];
            controls->steeringWheel = wheel;
        }
        Step();  // sets itself up on its first frame
        return controls;
    }
    GameObject* BrakeLight() { return TruckPart("Chassis/Lights/Brake"); }

    std::map<std::string, TouchButton*> buttons;
    SteeringWheel* wheel = nullptr;
    DashboardButtons* db = nullptr;
    MobileButtons* controls = nullptr;
};

// One step adds 0.75 x 0.02 = 0.015 of gas and 0.02 of brake. Releasing the gas takes off 1.5 x
// 0.02 = 0.03, more than there is, so the value stops at 0 and does not turn negative.
TEST_F(MobileButtonsTest, PedalsRiseAtTheirRatesAndFallBackWithGravity) {
    AddControls();
    buttons["Gas"]->pressing = true;
    buttons["Brake"]->pressing = true;
    Step();
    EXPECT_NEAR(controls->gasInput, 0.75f * kDtF, 1e-6);
    EXPECT_NEAR(controls->brakeInput, kDtF, 1e-6);
    EXPECT_NEAR(truck->gasInput, 0.75f * kDtF, 1e-6);
    buttons["Gas"]->pressing = false;
    Step();
    EXPECT_FLOAT_EQ(controls->gasInput, 0);  // 1.5 per second back down, floored at 0
}

TEST_F(MobileButtonsTest, RetarderHoldsTheBrakeAtExactlyATenth) {
    AddControls();
    buttons["Brake"]->pressing = true;
    buttons["Air"]->pressing = true;
    Step(1.0f / 60, 120);
    // The pedal value still rises to 1 under the retarder; only what reaches the truck is held at
    // 0.1. That is why the truck brakes fully as soon as the retarder is released.
    EXPECT_FLOAT_EQ(controls->brakeInput, 1);
    EXPECT_FLOAT_EQ(truck->brakeInput, 0.1f);
    buttons["Air"]->pressing = false;
    Step();
    EXPECT_FLOAT_EQ(truck->brakeInput, 1);
}

TEST_F(MobileButtonsTest, SteeringButtonRatesFollowTheSensitivity) {
    AddControls();
    controls->sensitivity = 0;
    buttons["Left"]->pressing = true;
    Step();
    EXPECT_NEAR(controls->leftInput, 0.455f * kDtF, 1e-6);
    // Left steers negative, so the truck receives the button value with its sign turned.
    EXPECT_NEAR(truck->steerInput, -0.455f * kDtF, 1e-6);
    // Set well above zero so that the whole fall, 0.855 x 0.02 = 0.0171, can be seen.
    controls->leftInput = 0.5f;
    buttons["Left"]->pressing = false;
    Step();
    EXPECT_NEAR(controls->leftInput, 0.5f - 0.855f * kDtF, 1e-6);
}

TEST_F(MobileButtonsTest, TiltHasADeadZoneAndSaturates) {
    AddControls(MobileButtons::kTilt);
    controls->sensitivity = 0;
    // 0.015 lies inside the dead zone and must give exactly 0.
    Input::SetAcceleration({0.015f, 0, -1});
    Step(0.1f);
    EXPECT_FLOAT_EQ(controls->gyroInput, 0);
    Input::SetAcceleration({0.3f, 0, -1});
    Step(0.1f);
    // The target is 0.3 x 4.53 = 1.359, and the first frame covers 0.6 of the way, to 0.815. The
    // target lies beyond 1, so the later frames end at the limit.
    EXPECT_NEAR(controls->gyroInput, 0.3f * (3 + 1.53f) * 0.6f, 1e-5);  // lerp by 6 x 0.1 s
    Step(0.1f, 5);
    EXPECT_FLOAT_EQ(controls->gyroInput, 1);
    EXPECT_FLOAT_EQ(truck->steerInput, 1);
}

TEST_F(MobileButtonsTest, WheelModeSteersByTheWheelAngle) {
    AddControls(MobileButtons::kWheel);
    wheel->maximumSteeringAngle = 200;
    // A wheel that is not held springs back by itself, which would change the angle during the
    // step. Held at -100 of 200 degrees, it gives -0.5.
    wheel->wheelBeingHeld = true;
    wheel->wheelAngle = -100;
    Step();
    EXPECT_FLOAT_EQ(controls->steeringWheelInput, -0.5f);
}

TEST_F(MobileButtonsTest, TiltModeMovesAndMirrorsThePedalsAndButtonsModeRestoresThem) {
    AddControls();
    controls->ChangeController(MobileButtons::kTilt);
    // The brake takes over the place of the Left button, which tilt steering does not need, and
    // its picture is mirrored to suit the other side of the screen.
    EXPECT_EQ(buttons["Brake"]->transform().localPosition(), Vector3(-400, 60, 0));
    EXPECT_NEAR(buttons["Air"]->transform().localPosition().x, -417.7f, 1e-3);
    EXPECT_EQ(At("UI/Controls/Brake/Image")->transform().localScale(), Vector3(-1, 1, 1));
    EXPECT_TRUE(At("UI/Controls/Accelerometer")->activeSelf());
    // The dashboard has to tint the indicator image in the panel now on show, so its pointer moves
    // along with the mode.
    EXPECT_EQ(db->leftIndicatorButton.Get(),
              ComponentAtPath<Image>("UI/Controls/Accelerometer/SignalLeft"));
    EXPECT_EQ(ComponentAtPath<RectTransform>("UI/Controls/ManualGear/Down")->sizeDelta,
              Vector2(148, 85));

    controls->ChangeController(MobileButtons::kButtons);
    EXPECT_EQ(buttons["Brake"]->transform().localPosition(), Vector3(300, 50, 0));
    EXPECT_EQ(buttons["Air"]->transform().localPosition(), Vector3(200, 50, 0));
    EXPECT_EQ(At("UI/Controls/Air/Image")->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(At("UI/Controls/Accelerometer")->activeSelf());
    EXPECT_TRUE(At("UI/Controls/Button")->activeSelf());
    EXPECT_EQ(controls->hornButton.Get(), ComponentAtPath<TouchButton>("UI/Controls/Button/Horn"));
    EXPECT_EQ(Prefs::Controller(), MobileButtons::kButtons);
}

TEST_F(MobileButtonsTest, OtherControllerTypesHideEveryTouchControl) {
    // Chosen before AddControls, because the component looks at it while setting itself up and
    // then switches itself off.
    VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Keyboard;
    AddControls();
    EXPECT_FALSE(controls->enabled());
    EXPECT_FALSE(buttons["Gas"]->gameObject().activeSelf());
    EXPECT_FALSE(At("UI/Controls/SteeeringWheel")->activeSelf());
    EXPECT_FALSE(truck->semiAutomaticGear);
}

TEST_F(MobileButtonsTest, GasOrSlowingBelow40CancelsCruiseControlWithAFlash) {
    AddControls();
    for (const bool byGas : {true, false}) {
        SCOPED_TRACE(byGas ? "gas" : "slow");
        SetSpeed(80);
        db->OnClick("CC");
        ASSERT_TRUE(truck->isCCOn);
        Step();
        // While cruise control is on, the truck's gas comes from ccInput and not from the pedal.
        EXPECT_FLOAT_EQ(truck->gasInput, controls->ccInput);
        if (byGas) {
            buttons["Gas"]->pressing = true;
        } else {
            SetSpeed(39);
        }
        Step();
        EXPECT_FALSE(truck->isCCOn);
        EXPECT_EQ(ccImage->color, kTintRefused);
        // The gas must be up again before the second pass, or it would cancel the control there
        // instead of the low speed. The 0.75 s that follow outlast the red flash.
        buttons["Gas"]->pressing = false;
        Step(0.25f, 3);
    }
}

TEST_F(MobileButtonsTest, BrakingCancelsCruiseControlOnlyWithTheLowBeamsOff) {
    AddControls();
    SetSpeed(80);
    db->OnClick("CC");
    // With the low beams on, the lamp object is already in use as the tail lamp, so braking shows
    // only in the lens colour and leaves cruise control engaged.
    truck->lowBeamHeadLightsOn = true;
    buttons["Brake"]->pressing = true;
    Step();
    EXPECT_TRUE(truck->isCCOn);
    EXPECT_FALSE(BrakeLight()->activeSelf());  // the low beam owns the tail lamps
    EXPECT_GT(brakeLens->color().r, 0.7f);

    truck->lowBeamHeadLightsOn = false;
    Step();
    EXPECT_FALSE(truck->isCCOn);
    EXPECT_TRUE(BrakeLight()->activeSelf());
    Step(0.25f, 3);
    EXPECT_EQ(ccImage->color, kTintOff);
    // The brake is still down, so a cancel repeated on each braking frame would tint the button
    // red again here.
    Step();  // braking on with cruise control off: no further flash
    EXPECT_EQ(ccImage->color, kTintOff);
}

TEST_F(MobileButtonsTest, BrakeLampsAndLensFollowTheBrake) {
    AddControls();
    buttons["Brake"]->pressing = true;
    // The lens fades towards its colour over several frames, so a full second passes before each
    // check: red goes to 1 when braking and back to 0.7 at rest.
    Step(1.0f / 60, 60);
    EXPECT_TRUE(controls->isBrakeSetOn);
    EXPECT_NEAR(brakeLens->color().r, 1, 0.01f);
    buttons["Brake"]->pressing = false;
    Step(1.0f / 60, 60);
    EXPECT_TRUE(controls->isBrakeSetOff);
    EXPECT_FALSE(BrakeLight()->activeSelf());
    EXPECT_NEAR(brakeLens->color().r, 0.7f, 0.01f);
    EXPECT_NEAR(brakeLens->color().a, 0.35f, 0.01f);
}

TEST_F(MobileButtonsTest, FirstGasPressHissesAndTheNextFullReleasePlaysBrakeOff) {
    AddControls();
    // With a single clip in the list, the one that plays is known in advance.
    controls->airBrakes = {std::make_shared<AudioClip>("Hiss", std::vector<float>(4410, 0.0f))};
    buttons["Gas"]->pressing = true;
    Step();
    EXPECT_TRUE(Sound("AirBrake")->isPlaying());
    EXPECT_EQ(Sound("AirBrake")->clip, controls->airBrakes[0]);
    buttons["Gas"]->pressing = false;
    Step();
    EXPECT_FALSE(controls->playAirBrake);
    buttons["Brake"]->pressing = true;
    // The release sound needs the brake to have been pressed first, so it goes down for three
    // frames and then has half a second to come fully up.
    Step(1.0f / 60, 3);
    buttons["Brake"]->pressing = false;
    Step(1.0f / 60, 30);
    EXPECT_TRUE(Sound("BrakeOff")->isPlaying());
    EXPECT_FALSE(controls->playBrakeOff);
}

TEST_F(MobileButtonsTest, RetarderSoundFollowsSpeedInsideAndOut) {
    AddControls();
    SetSpeed(50);
    buttons["Air"]->pressing = true;
    Step();
    EXPECT_TRUE(Sound("Retarder")->isPlaying());
    EXPECT_NEAR(Sound("Retarder")->volume, 0.55f, 1e-3);
    EXPECT_NEAR(Sound("Retarder")->pitch, 0.6f, 1e-3);
    // Only the view changes here, at the same speed, so the fall in volume from 0.55 to 0.03 comes
    // from sitting inside the cab.
    truck->isInterior = true;
    Step();
    EXPECT_NEAR(Sound("Retarder")->volume, 0.03f, 1e-3);
    buttons["Air"]->pressing = false;
    Step();
    EXPECT_FALSE(TruckPart("Sounds/Retarder")->activeSelf());
    EXPECT_NEAR(brakeLens->color().a, 0.4f, 1e-4);
}

class SteeringWheelTest : public CabFixture {};

TEST_F(SteeringWheelTest, LockAngleNarrowsWithSensitivity) {
    struct Case {
        float sensitivity, lock;
    };
    // Sensitivity works unevenly around 0: raising it to 0.5 takes 100 degrees off the 270, while
    // lowering it to -0.5 adds 150. It is stored before the wheel is added, which reads it at
    // once.
    for (const Case& c : {Case{0, 270}, Case{0.5f, 170}, Case{-0.5f, 420}}) {
        Prefs::SetSensitivity(c.sensitivity);
        auto* w = Make("Wheel")->AddComponent<SteeringWheel>();
        EXPECT_FLOAT_EQ(w->maximumSteeringAngle, c.lock) << c.sensitivity;
    }
}

// The angle grows clockwise, so moving from above the centre to its right gives +90. Letting go
// leaves the angle as it is until the next frame; then it returns at 400 degrees per second, 90 to
// 50 to 10, and stops at 0 without overshooting.
TEST_F(SteeringWheelTest, DraggingRoundTurnsItAndReleasingSpringsBack) {
    Prefs::SetResolution(1);  // pointer positions scale with the render-resolution factor
    auto* w = Make("Wheel")->AddComponent<SteeringWheel>();
    w->centerPoint = {100, 100};
    PointerEventData e;
    e.position = {100, 200};  // straight up
    w->OnPointerDown(e);
    e.position = {200, 100};  // a quarter turn to the right
    w->OnDrag(e);
    EXPECT_NEAR(w->wheelAngle, 90, 1e-3);
    // The pointer is about 7 units from the centre, where a tiny move would mean a large turn, so
    // this position must not change the angle.
    e.position = {105, 105};  // too near the centre to count
    w->OnPointerUp(e);
    EXPECT_NEAR(w->wheelAngle, 90, 1e-3);
    Step(0.1f);
    EXPECT_NEAR(w->wheelAngle, 50, 1e-3);
    // The picture turns the opposite way about z: 360 - 50 = 310.
    EXPECT_NEAR(w->transform().localEulerAngles().z, 310, 1e-2);
    Step(0.1f, 2);
    EXPECT_FLOAT_EQ(w->wheelAngle, 0);
}

}  // namespace
}  // namespace lh::test
