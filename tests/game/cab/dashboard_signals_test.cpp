/*
 * Checks the timed behaviour of the indicators, the hazard lights and cruise control by stepping
 * frames after a click. The indicator tests count blink steps through signalTime and compare the
 * truck's lamps with the dashboard's. The cruise control tests add MobileButtons, because the
 * dashboard button engages the control but the throttle it regulates is the ccInput of that
 * component. Refusing or leaving cruise control shows as a short red flash on its button, which is
 * also timed.
 */
#include <gtest/gtest.h>

#include "game/cab/dashboard_buttons.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/common/button_tints.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {
namespace {

// Frames of 0.25 s: two per blink phase, so each check lands between blink steps.
constexpr float kFrame = 0.25f;

class SignalsTest : public CabFixture {
  protected:
    SignalsTest() {
        Time::SetFixedDeltaTime(0);  // no physics: speeds stay as set
        db = AddDashboard();
    }
    bool LeftLit() { return TruckPart("Chassis/Lights/IndicatorLeft")->activeSelf(); }
    bool RightLit() { return TruckPart("Chassis/Lights/IndicatorRight")->activeSelf(); }
    DashboardButtons* db = nullptr;
};

// The click itself takes step 1 and lights the lamp, and a step follows every 0.5 s. Lamps are lit
// on steps 1, 3, 5, 7 and 9, so five lit phases are counted, and step 10, at 4.5 s, switches
// everything off.
TEST_F(SignalsTest, LeftIndicatorBlinksTenStepsThenSwitchesItselfOff) {
    db->OnClick("LeftIndicator");
    EXPECT_EQ(db->signal, "left");
    EXPECT_EQ(images["LeftButton"]->color, kTintOn);
    int litPhases = 0;
    bool wasLit = false;
    for (int i = 0; i < 9 * 2; ++i) {  // 4.5 s
        // Counts only the change from dark to lit, since a phase lasts two frames.
        if (LeftLit() && !wasLit) ++litPhases;
        wasLit = LeftLit();
        EXPECT_EQ(db->signalTime, i / 2 + 1);
        EXPECT_EQ(images["LeftLamp"]->color, LeftLit() ? kLampLit : kLampDark);
        Step(kFrame);
    }
    EXPECT_EQ(litPhases, 5);
    EXPECT_TRUE(db->signal.empty());
    EXPECT_FALSE(db->blinking);
    EXPECT_FALSE(LeftLit());
    EXPECT_FALSE(TruckPart("Sounds/Blinker")->activeSelf());
    EXPECT_EQ(images["LeftButton"]->color, kTintOff);
}

TEST_F(SignalsTest, HazardBlinksBeyondTenStepsUntilPressedAgain) {
    db->OnClick("HazardLights");
    // 30 frames are 7.5 s, well past the 4.5 s after which an indicator would have stopped itself.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(LeftLit(), RightLit());
        Step(kFrame);
    }
    EXPECT_EQ(db->signal, "hazard");
    EXPECT_GT(db->signalTime, 10);
    db->OnClick("HazardLights");
    EXPECT_TRUE(db->signal.empty());
    EXPECT_FALSE(LeftLit() || RightLit());
    // A further second shows that no blink step left over from before the press lights the lamps
    // again.
    Step(kFrame, 4);
    EXPECT_FALSE(LeftLit() || RightLit());
}

TEST_F(SignalsTest, SwitchingIndicatorsRestartsTheCountForTheNewSide) {
    db->OnClick("LeftIndicator");
    // The count stands at 5 by now. If it carried over, the right side would stop 2.5 s after the
    // switch, but it must still be signalling after 4.5 s.
    Step(kFrame, 8);  // 2 s
    db->OnClick("RightIndicator");
    EXPECT_FALSE(LeftLit());
    Step(kFrame, 18);  // 4.5 s later: nine of its ten steps
    EXPECT_EQ(db->signal, "right");
    Step(kFrame, 2);
    EXPECT_TRUE(db->signal.empty());
}

TEST_F(SignalsTest, BlinksTheCoupledTrailerToo) {
    MakeTrailer(true);
    // The trailer is made after the dashboard, so SetButtons runs again for its lamps to join in.
    db->SetButtons();
    db->OnClick("RightIndicator");
    EXPECT_TRUE(DescendantByPath(trailerObject, "Chassis/Lights/IndicatorRight")->activeSelf());
    Step(kFrame, 2);
    EXPECT_FALSE(DescendantByPath(trailerObject, "Chassis/Lights/IndicatorRight")->activeSelf());
}

class CruiseControlTest : public SignalsTest {
  protected:
    CruiseControlTest() {
        controls = At("UI/Controls")->AddComponent<MobileButtons>();
        Step();
    }
    MobileButtons* controls = nullptr;
};

TEST_F(CruiseControlTest, At55TheButtonFlashesRedAndStaysOff) {
    SetSpeed(55);
    Step(kFrame);
    db->OnClick("CC");
    EXPECT_FALSE(truck->isCCOn);
    EXPECT_EQ(ccImage->color, kTintRefused);
    Step(kFrame, 2);
    EXPECT_EQ(ccImage->color, kTintOff);
    EXPECT_FALSE(truck->isCCOn);
}

TEST_F(CruiseControlTest, At80ItEngagesAndASecondPressSwitchesOffWithAFlash) {
    SetSpeed(80);
    db->OnClick("CC");
    EXPECT_TRUE(truck->isCCOn);
    EXPECT_NEAR(db->ccSpeed, 80, 1e-3);
    // On engaging, the throttle starts at the set speed as a share of the top speed.
    EXPECT_NEAR(controls->ccInput, 80 / truck->maxspeed, 1e-5);
    EXPECT_EQ(ccImage->color, kTintOn);
    db->OnClick("CC");
    EXPECT_FALSE(truck->isCCOn);
    EXPECT_EQ(ccImage->color, kTintRefused);
    Step(kFrame, 2);
    EXPECT_EQ(ccImage->color, kTintOff);
}

TEST_F(CruiseControlTest, RegulatesTheThrottleEveryThreeSeconds) {
    struct Case {
        float speed;
        float afterOneCheck;  // from a throttle of 0.5
    };
    SetSpeed(80);
    db->OnClick("CC");
    const float max = truck->maxspeed;
    // The set speed stays 80 throughout. Being 4 off moves the throttle by 0.03 against the error,
    // and 1 off leaves it alone. Far off, it is replaced: at 91 by the current speed over the
    // maximum, at 65 by the set speed over the maximum.
    for (const Case& c : {Case{84, 0.47f}, Case{91, 91 / max}, Case{76, 0.53f}, Case{81, 0.5f},
                          Case{65, 80 / max}}) {
        SCOPED_TRACE(c.speed);
        controls->ccInput = 0.5f;
        SetSpeed(c.speed);
        // Three frames of one second make up exactly one check.
        Step(1, 3);
        EXPECT_NEAR(controls->ccInput, c.afterOneCheck, 1e-4);
    }
}

TEST_F(CruiseControlTest, IndicatorsLeaveCruiseControlRegulating) {
    SetSpeed(80);
    db->OnClick("CC");
    db->OnClick("LeftIndicator");
    // The second press switches the indicator off again, and stopping the blinking must not stop
    // the cruise control's own timer.
    db->OnClick("LeftIndicator");
    controls->ccInput = 0.5f;
    SetSpeed(90);
    Step(1, 3);
    EXPECT_TRUE(truck->isCCOn);
    // 90 is 10 above the set speed and still gets the small correction, 0.5 - 0.03, unlike 91 in
    // the table above.
    EXPECT_NEAR(controls->ccInput, 0.47f, 1e-4);
}

TEST_F(CruiseControlTest, ReEngagingDuringTheFlashIsNotUndoneByIt) {
    SetSpeed(80);
    db->OnClick("CC");
    db->OnClick("CC");
    // On, off, on: the second press starts a flash that ends half a second later. When it ends it
    // must not reset the tint of the control engaged in the meantime.
    db->OnClick("CC");
    Step(kFrame, 4);
    EXPECT_TRUE(truck->isCCOn);
    EXPECT_EQ(ccImage->color, kTintOn);
}

}  // namespace
}  // namespace lh::test
