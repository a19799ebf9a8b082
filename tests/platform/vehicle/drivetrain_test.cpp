/*
 * Checks the gearbox and engine model without a vehicle, by feeding it wheel revs, gas, gear and
 * clutch state and reading back engine revs and wheel torque. Gear choice and the torque curve are
 * plain queries on a default drivetrain. Engine revs carry over from one Step to the next, so the
 * tests for a steady state repeat Step until the revs settle and then take one more for the
 * output.
 */
#include "platform/vehicle/drivetrain.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lh {
namespace {

// Wheel revs that put the clutch side of `gear` at `rpm`.
float WheelRPMFor(const Drivetrain& d, int gear, float rpm) {
    return rpm / (d.Ratio(gear) * d.settings().finalDrive);
}

// Gears count from zero: 0 is first gear, 6 the top one and -1 reverse.
struct ShiftCase {
    int gear;
    float clutchRPM;
    int expected;
};

class AutomaticShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(AutomaticShiftTest, ShiftsAtTheShiftPoints) {
    const Drivetrain d;
    const ShiftCase& c = GetParam();
    // The wheel revs are worked out with the current gear's ratio, so the clutch speed in a case
    // is the one before the shift.
    EXPECT_EQ(d.AutomaticGear(c.gear, WheelRPMFor(d, c.gear, c.clutchRPM)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, AutomaticShiftTest,
    ::testing::Values(ShiftCase{0, 1849, 0}, ShiftCase{0, 1850, 1}, ShiftCase{3, 1900, 4},
                      ShiftCase{6, 2300, 6},  // top gear stays
                      ShiftCase{3, 1001, 3},  // just above the down point holds
                      ShiftCase{3, 999, 2},   // one step down when that gear pulls
                      ShiftCase{6, 300, 4},   // braking hard: two down at a time
                      ShiftCase{5, 0, 3},     // standing: steps down, never a jump to first
                      ShiftCase{1, 0, 0}, ShiftCase{0, 100, 0},
                      ShiftCase{-1, 3000, -1}),  // reverse is never shifted
    [](const auto& c) {
        // Test names may not contain a minus sign, so reverse is spelled out and forward gears
        // count from one: {3, 999} becomes "Gear4At999Rpm".
        const ShiftCase& s = c.param;
        return (s.gear < 0 ? std::string("Reverse") : "Gear" + std::to_string(s.gear + 1)) + "At" +
               std::to_string(static_cast<int>(s.clutchRPM)) + "Rpm";
    });

TEST(DrivetrainTest, UpshiftLandsAboveTheDownshiftPoint) {
    // Otherwise the automatic box would hunt between two gears.
    const Drivetrain d;
    for (int g = 0; g + 1 < Drivetrain::kForwardGears; ++g) {
        // The wheels keep their speed during a shift, so engine revs change by the quotient of the
        // two ratios. If the ratios were 1.25 to 1, shifting up at 1850 rpm would land at 1480.
        const float after = d.settings().shiftUpRPM * d.Ratio(g + 1) / d.Ratio(g);
        EXPECT_GT(after, d.settings().shiftDownRPM + 100) << "gear " << g;
    }
}

TEST(DrivetrainTest, RevsFollowTheWheelsWithTheClutchClosed) {
    Drivetrain d;
    Drivetrain::Input in;
    in.engineRunning = true;
    in.gas = 1;
    in.gear = 2;
    in.wheelRPM = WheelRPMFor(d, 2, 1600);
    for (int i = 0; i < 200; ++i) d.Step(0.02f, in);
    EXPECT_NEAR(d.engineRPM(), 1600, 1);
    const Drivetrain::Output out = d.Step(0.02f, in);
    const auto& s = d.settings();
    EXPECT_NEAR(out.wheelTorque, d.TorqueAt(1600) * s.gearRatios[2] * s.finalDrive * s.efficiency,
                1);
}

TEST(DrivetrainTest, ClutchSlipsWhilePullingAway) {
    Drivetrain d;
    Drivetrain::Input in;
    in.engineRunning = true;
    in.gas = 1;
    // A closed clutch would force the engine to the wheels' zero revs; the slipping one lets it
    // hold its launch speed and still pass on torque.
    in.wheelRPM = 0;
    for (int i = 0; i < 200; ++i) d.Step(0.02f, in);
    EXPECT_NEAR(d.engineRPM(), d.settings().launchRPM, 1);
    EXPECT_GT(d.Step(0.02f, in).wheelTorque, 0);
    in.gas = 0;
    for (int i = 0; i < 200; ++i) d.Step(0.02f, in);
    EXPECT_NEAR(d.engineRPM(), d.settings().idleRPM, 1);
}

TEST(DrivetrainTest, ReverseDrivesBackwards) {
    Drivetrain d;
    Drivetrain::Input in;
    in.engineRunning = true;
    in.gas = 1;
    in.gear = Drivetrain::kReverse;
    for (int i = 0; i < 50; ++i) d.Step(0.02f, in);
    EXPECT_LT(d.Step(0.02f, in).wheelTorque, 0);
}

TEST(DrivetrainTest, NoTorqueWithTheClutchOpenOrTheEngineOff) {
    Drivetrain d;
    Drivetrain::Input in;
    in.engineRunning = true;
    in.gas = 1;
    in.clutchOpen = true;
    in.wheelRPM = 100;
    EXPECT_EQ(d.Step(0.02f, in).wheelTorque, 0);
    in.clutchOpen = false;
    in.engineRunning = false;
    // The wheels still turn at 100 rpm and the clutch is closed, yet the engine must run down to
    // rest instead of being turned by them. 300 steps give it 6 s.
    for (int i = 0; i < 300; ++i) d.Step(0.02f, in);
    const Drivetrain::Output out = d.Step(0.02f, in);
    EXPECT_EQ(out.wheelTorque, 0);
    EXPECT_NEAR(out.engineRPM, 0, 1);
}

TEST(DrivetrainTest, CoastingEngineBrakesAndTheLimiterCuts) {
    Drivetrain d;
    Drivetrain::Input in;
    in.engineRunning = true;
    in.gear = 3;
    in.wheelRPM = WheelRPMFor(d, 3, 1800);
    for (int i = 0; i < 100; ++i) d.Step(0.02f, in);
    EXPECT_LT(d.Step(0.02f, in).wheelTorque, 0);  // rolling forward, held back
    // Over-revved in a low gear at speed: full throttle gives nothing.
    in.gas = 1;
    // The wheel speed jumps from the equivalent of 1800 to 3500 engine rpm within one step, so the
    // limit has to act at once.
    in.wheelRPM = WheelRPMFor(d, 3, 3500);
    const Drivetrain::Output out = d.Step(0.02f, in);
    EXPECT_EQ(out.wheelTorque, 0);
    EXPECT_LE(out.engineRPM, d.settings().maxEngineRPM);
}

TEST(DrivetrainTest, TorqueCurveIsInterpolatedAndCutAtTheTop) {
    const Drivetrain d;
    const auto& curve = d.settings().torqueCurve;
    EXPECT_FLOAT_EQ(d.TorqueAt(1000), curve[1]);
    // The probes lie on a curve point or midway between two, where linear interpolation gives the
    // plain average. Below the first point its value is kept.
    EXPECT_FLOAT_EQ(d.TorqueAt(1200), (curve[1] + curve[2]) / 2);
    EXPECT_FLOAT_EQ(d.TorqueAt(2050), (curve[3] + curve[4]) / 2);
    EXPECT_FLOAT_EQ(d.TorqueAt(300), curve[0]);
    EXPECT_EQ(d.TorqueAt(d.settings().maxEngineRPM), 0);
}

}  // namespace
}  // namespace lh
