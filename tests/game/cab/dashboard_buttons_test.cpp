/*
 * Presses dashboard buttons by name through OnClick and checks what changes on the truck, in its
 * lamps and sounds, and in the tints and labels of the UI. The fixture's constructor builds the
 * dashboard before the test body runs, on the truck and UI that CabFixture supplies. Lamps, tints
 * and labels are read straight after the press, whereas a gear change completes only after frames
 * have been stepped. Objects a button needs beyond that, such as a camera rig or the weather, are
 * added by the tests themselves.
 */
#include "game/cab/dashboard_buttons.hpp"

#include <gtest/gtest.h>

#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/button_tints.hpp"
#include "game/save/prefs.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {
namespace {

class DashboardButtonsTest : public CabFixture {
  protected:
    DashboardButtonsTest() { db = AddDashboard(); }
    bool Shown(std::string_view truckPath) { return TruckPart(truckPath)->activeSelf(); }
    DashboardButtons* db = nullptr;
};

// The lamp object named Brake doubles as the tail lamp, so the low beam lights it without any
// braking. High beam comes on top of low beam, and the projector then reaches farther and wider:
// 90 at 80 degrees instead of 50 at 70.
TEST_F(DashboardButtonsTest, HeadlightCyclesLowHighOffAndTailLampsFollowLowBeam) {
    db->OnClick("Headlight");
    EXPECT_TRUE(truck->lowBeamHeadLightsOn);
    EXPECT_FALSE(truck->highBeamHeadLightsOn);
    EXPECT_TRUE(Shown("Chassis/Lights/HeadLight"));
    EXPECT_TRUE(Shown("Chassis/Lights/Brake"));
    EXPECT_FLOAT_EQ(projector->farClipPlane, 50);
    EXPECT_FLOAT_EQ(projector->fieldOfView, 70);

    db->OnClick("Headlight");
    EXPECT_TRUE(truck->lowBeamHeadLightsOn);
    EXPECT_TRUE(truck->highBeamHeadLightsOn);
    EXPECT_FLOAT_EQ(projector->farClipPlane, 90);
    EXPECT_FLOAT_EQ(projector->fieldOfView, 80);
    EXPECT_EQ(images["Headlights"]->color, (Color{0, 1, 1, 1}));

    db->OnClick("Headlight");
    EXPECT_FALSE(truck->lowBeamHeadLightsOn);
    EXPECT_FALSE(truck->highBeamHeadLightsOn);
    EXPECT_FALSE(Shown("Chassis/Lights/HeadLight"));
    EXPECT_FALSE(Shown("Chassis/Lights/Brake"));
    EXPECT_EQ(images["Headlights"]->color, (Color{1, 1, 1, 1}));
}

TEST_F(DashboardButtonsTest, AiControlledTruckClicksButIgnoresHeadlightAndGear) {
    // The first pass blocks the buttons through AIController alone, the second through canControl
    // alone, so either flag must be enough.
    for (const bool ai : {true, false}) {
        SCOPED_TRACE(ai ? "AI driving" : "no control");
        truck->AIController = ai;
        truck->canControl = ai;  // AI driving, or nobody allowed at the wheel
        // Stopped in each pass, so that isPlaying below proves this pass's click made the sound.
        Sound("Stick")->Stop();
        db->OnClick("Headlight");
        EXPECT_TRUE(Sound("Stick")->isPlaying());
        db->OnClick("Gear");
        EXPECT_FALSE(truck->lowBeamHeadLightsOn);
        EXPECT_FALSE(db->gearReverse);
        EXPECT_FALSE(truck->changingGear);
    }
}

TEST_F(DashboardButtonsTest, GearDownFromFirstSelectsReverseOnceAndNoFurther) {
    db->OnClick("GearDown");
    EXPECT_TRUE(truck->changingGear);
    Step(0.1f, 6);  // past the shifting delay
    EXPECT_EQ(truck->direction, -1);
    EXPECT_TRUE(Sound("Reverse")->isPlaying());
    EXPECT_TRUE(Shown("Chassis/Lights/Reverse"));

    // The truck is already in reverse, so this press must not even begin a shift: changingGear
    // stays false straight after the click.
    db->OnClick("GearDown");
    EXPECT_FALSE(truck->changingGear);
    EXPECT_EQ(truck->direction, -1);
}

TEST_F(DashboardButtonsTest, GearUpInTheLastGearDoesNothing) {
    // Gears count from 0, so totalGears - 1 is the last one. The second half, from gear 2 to 3,
    // shows that the button does work below that limit.
    truck->currentGear = truck->totalGears - 1;
    db->OnClick("GearUp");
    EXPECT_FALSE(truck->changingGear);
    truck->currentGear = 2;
    db->OnClick("GearUp");
    Step(0.1f, 6);
    EXPECT_EQ(truck->currentGear, 3);
}

TEST_F(DashboardButtonsTest, GearButtonTogglesReverseAndForward) {
    Path(At("UI"), "Controls/Gear/img");
    auto* label = Path(At("UI"), "Controls/Gear/Text")->AddComponent<Text>();
    db->OnClick("Gear");
    EXPECT_EQ(label->text, "R");
    EXPECT_TRUE(truck->semiAutomaticGear);
    // The label changes with the click, but direction and the reversing lamp follow only once the
    // shift is over, hence the 0.6 s before they are checked.
    Step(0.1f, 6);
    EXPECT_EQ(truck->direction, -1);
    EXPECT_TRUE(Shown("Chassis/Lights/Reverse"));
    db->OnClick("Gear");
    EXPECT_EQ(label->text, "D");
    Step(0.1f, 6);
    EXPECT_EQ(truck->direction, 1);
    EXPECT_FALSE(Shown("Sounds/Reverse"));
    EXPECT_FALSE(Shown("Chassis/Lights/Reverse"));
}

TEST_F(DashboardButtonsTest, CameraButtonStepsViewsAndLabelsTheCabViewThird) {
    // Stored before the rig is added, because the rig takes its mode from there.
    Prefs::SetCamera(0);
    GameObject* camera = Make("Main Camera");
    camera->tag = "MainCamera";
    auto* rig = camera->AddComponent<VehicleCameraController>();
    ASSERT_EQ(rig->mode, 0);  // the stored view
    // Starting from mode 0, three presses go round all the views and end on mode 0 again, so that
    // mode carries the label 3/3. Each press also stores the new mode.
    for (const char* expected : {"1/3", "2/3", "3/3"}) {
        db->OnClick("Camera");
        EXPECT_EQ(cameraLabel->text, expected);
        EXPECT_EQ(Prefs::Camera(), rig->mode);
    }
    rig->SetEnabled(false);
    db->OnClick("Camera");
    EXPECT_EQ(rig->mode, 0);  // a disabled rig stays where it is
}

TEST_F(DashboardButtonsTest, WiperStepsSlowFastOff) {
    auto* weather = Add<FakeWeather>("Assets/Weather");
    db = AddDashboard();  // finds the weather at creation
    struct Press {
        int speed;
        Color tint;
    };
    // Both running speeds share the lit tint; only the third press, back to speed 0, clears it.
    for (const Press& p : {Press{1, kTintOn}, Press{2, kTintOn}, Press{0, kTintOff}}) {
        db->OnClick("Wiper");
        EXPECT_EQ(weather->wiperSpeed, p.speed);
        EXPECT_EQ(images["WiperButton"]->color, p.tint);
    }
}

TEST_F(DashboardButtonsTest, StartStopRefusesToStartAWreckButStopsItsRunningEngine) {
    db->isWreckOrFuelOut = true;
    db->OnClick("StartStop");
    EXPECT_FALSE(truck->engineStarting());
    // Set by hand, since the flag above keeps the button from starting the engine.
    truck->engineRunning = true;
    db->OnClick("StartStop");
    EXPECT_FALSE(truck->engineRunning);
}

TEST_F(DashboardButtonsTest, StartEngineStartsTheTruckAndTheIntro) {
    GameObject* camera = Make("Main Camera");
    camera->tag = "MainCamera";
    auto* init = camera->AddComponent<FakeDrivingScene>();
    db->OnClick("StartEngine");
    EXPECT_TRUE(truck->engineStarting());
    EXPECT_EQ(init->startEngineCalls, 1);
    // Neither click has an expectation: a button without its service and an unknown name must both
    // pass without a crash.
    db->OnClick("Wreck");  // nothing offers the road service yet
    db->OnClick("NoSuchButton");
}

TEST_F(DashboardButtonsTest, OtherButtonsShowAndHideTheGroupTogether) {
    GameObject* group = Path(At("UI"), "OtherButtons");
    for (const char* child : {"Wiper", "Hazard", "StartEngine"}) Path(group, child);
    db->OnClick("OtherButtons");
    EXPECT_TRUE(db->otherButtons);
    db->OnClick("OtherButtons");
    EXPECT_FALSE(FindIncludingHidden("UI/OtherButtons/Hazard")->activeSelf());
}

}  // namespace
}  // namespace lh::test
