/*
 * Checks the wipers from the chosen step to the moving blades, the motor sound and the drops on
 * the glass. SetWiperSpeed records a choice that a loop in the weather picks up within a second,
 * so the tests wait one loop step between choosing and checking. Switching off takes two stages:
 * the motor stops when the loop notices, and the blades go on to the end of their sweep before
 * they hide.
 */
#include <gtest/gtest.h>

#include "tests/game/environment/weather_fixture.hpp"

namespace lh::test {
namespace {

class WiperTest : public WeatherFixture {
  protected:
    // Runs the first frame, so each test starts with the weather already running and the wipers
    // hidden.
    WiperTest() { Step(); }
    Animation* Sweep(GameObject* wiper) { return wiper->GetComponent<Animation>(); }
    // The next loop step notices a change: within one second.
    void LoopStep() { Seconds(1.0f, 0.05f); }
};

// One wiper step with the rate expected of it; the same number serves as the blades' animation
// speed and the motor's pitch. The name becomes the test's suffix.
struct SpeedCase {
    const char* name;
    int speed;
    float rate;
};

class WiperSpeed : public WiperTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(WiperSpeed, EachStepShowsBothWipersAndRunsTheMotorAtItsRate) {
    weather->SetWiperSpeed(GetParam().speed);
    EXPECT_FALSE(truck.wiper1->activeSelf()) << "noticed at the next loop step";
    LoopStep();
    for (GameObject* w : {truck.wiper1, truck.wiper2}) {
        EXPECT_TRUE(w->activeSelf());
        EXPECT_TRUE(Sweep(w)->isPlaying());
        EXPECT_FLOAT_EQ(Sweep(w)->speed, GetParam().rate);
    }
    EXPECT_TRUE(motor->isPlaying());
    EXPECT_FLOAT_EQ(motor->pitch, GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Steps, WiperSpeed,
                         ::testing::Values(SpeedCase{"Slow", 1, 0.7f}, SpeedCase{"Fast", 2, 1.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(WiperTest, SwitchedOffTheWipersFinishTheirSweepThenHideAndTheMotorStopsAtOnce) {
    weather->SetWiperSpeed(2);
    LoopStep();
    // At step 2 a sweep lasts one second, so this leaves the blades away from their parked
    // position.
    Seconds(0.3f, 0.05f);  // mid-sweep
    weather->SetWiperSpeed(0);
    // The loop step comes within a second; the motor stops then, the blades sweep on.
    const float noticed = Until([&] { return !motor->isPlaying(); }, 1.1f, 0.05f);
    ASSERT_GE(noticed, 0);
    // Both blades must still be showing in the frame where the motor stops; hiding them along with
    // it would cut the sweep short.
    EXPECT_TRUE(truck.wiper1->activeSelf());
    EXPECT_TRUE(truck.wiper2->activeSelf());
    // One second covers a whole sweep at speed 1, and the extra 0.1 allows two more frames.
    const float hidden = Until([&] { return !truck.wiper1->activeSelf(); }, 1.1f, 0.05f);
    ASSERT_GE(hidden, 0) << "hidden by the end of the sweep";
    EXPECT_FALSE(truck.wiper2->activeSelf());
    EXPECT_NEAR(Sweep(truck.wiper1)->transform().localEulerAngles().z, 0, 1) << "parked";
}

TEST_F(WiperTest, TwoPressesWithinASecondNeverLoseOff) {
    weather->SetWiperSpeed(1);
    LoopStep();
    // Fast and off again before the loop looks.
    weather->SetWiperSpeed(2);
    // Both calls come before the next loop step, so the loop sees just the last choice, off, and
    // the fast step in between must leave no trace.
    weather->SetWiperSpeed(0);
    LoopStep();
    EXPECT_FALSE(motor->isPlaying());
    // At the slow rate a sweep takes about 1.43 seconds, so two seconds are enough for the blades
    // to finish and hide.
    Seconds(2, 0.05f);
    EXPECT_FALSE(truck.wiper1->activeSelf());
    EXPECT_FALSE(weather->isWiperSet);
}

TEST_F(WiperTest, SwitchingOnAgainMidSweepKeepsTheWipersGoing) {
    weather->SetWiperSpeed(1);
    LoopStep();
    weather->SetWiperSpeed(0);
    LoopStep();
    weather->SetWiperSpeed(1);
    LoopStep();
    // A pending switch-off has to be cancelled when the wipers are chosen again, or the blades
    // would still go away after their sweep.
    EXPECT_FALSE(truck.wiper1->GetComponent<WiperAnim>()->setOff);
    // Five seconds at rate 0.7 make 3.5 sweeps, so a leftover switch-off would have several sweep
    // ends at which to show.
    Seconds(5, 0.05f);
    EXPECT_TRUE(truck.wiper1->activeSelf());
    EXPECT_TRUE(truck.wiper2->activeSelf());
    EXPECT_TRUE(motor->isPlaying());
}

TEST_F(WiperTest, TheMotorIsHeardOnlyFromTheCab) {
    weather->SetWiperSoundMuted(false);
    EXPECT_FALSE(motor->mute);
    // Unmuting the wiper sound also marks the listener as being in the cab.
    EXPECT_TRUE(weather->listenerInCab());
    weather->SetWiperSoundMuted(true);
    EXPECT_TRUE(motor->mute);
}

TEST_F(WiperTest, BetweenPassesTheDropsGatherAgain) {
    weather->SetRain(0.8f);
    EXPECT_FLOAT_EQ(DropsAlpha(truck), 0.8f) << "still wipers: the whole film";
    weather->currentIntensity = 0.8f;
    weather->SetWiperSpeed(1);
    LoopStep();
    // The two start at the opposite ends of the alpha range, so the measured frames replace them.
    float least = 1, most = 0;
    // 40 frames of 0.05 are two seconds, longer than one slow sweep of 1.43, so the glass is seen
    // both wiped and wet again.
    for (int i = 0; i < 40; ++i) {
        Step(0.05f);
        least = std::min(least, DropsAlpha(truck));
        most = std::max(most, DropsAlpha(truck));
    }
    EXPECT_LT(least, 0.3f);
    EXPECT_GT(most, 0.6f);
    // The film may grow back as far as the rain's strength of 0.8 and no further.
    EXPECT_LE(most, 0.8f);
}

// After a truck switch the new truck's wipers run at the step the player chose and its
// windscreen is as wet as the weather.
TEST_F(WiperTest, ANewTruckGetsTheWiperStepAndTheWetWindscreen) {
    weather->SetWiperSpeed(2);
    LoopStep();
    // Sets up a running shower by hand, which spares the test the wait through a dry spell.
    weather->startRain = true;
    weather->currentIntensity = 0.7f;
    // Without the tag, a search for the player's truck cannot come back with the old one.
    truck.root->tag = "Untagged";
    Destroy(truck.root);
    Step();
    const Truck next = MakeTruck("Volvo");
    Step();
    // Called directly, so the new truck is fitted out without waiting for a loop step.
    weather->SetWipers();
    EXPECT_TRUE(next.wiper1->activeSelf());
    EXPECT_TRUE(next.wiper2->activeSelf());
    EXPECT_FLOAT_EQ(Sweep(next.wiper1)->speed, 1.0f);
    EXPECT_TRUE(next.drops1->activeSelf());
    EXPECT_TRUE(next.drops2->activeSelf());
    // Compared with the live strength because it may have moved from 0.7 during the frames in
    // between; the next check makes sure it is still well above dry.
    EXPECT_FLOAT_EQ(DropsAlpha(next), weather->currentIntensity);
    EXPECT_GT(DropsAlpha(next), 0.6f);
    EXPECT_TRUE(motor->isPlaying());
}

}  // namespace
}  // namespace lh::test
