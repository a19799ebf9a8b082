// The truck on Bullet: straight running, turns, braking, the gearbox under load, the trailer
// on its joint, and determinism. Times are simulated seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vehicle/fuel_consumption.hpp"
#include "tests/platform/vehicle/truck_rig.hpp"
#include "tests/support/case_name.hpp"

namespace lh {
namespace {

using test::TruckRig;

// No conversion is needed, because the controller already keeps its speed in km/h.
float Kmh(const VehicleController& c) { return c.speed; }

TEST(TruckDrivingTest, DrivesStraightAndStops) {
    TruckRig rig(false);
    const Vector3 start = rig.truck->transform().position();
    // Drive takes gas, brake and steering in that order, and the values hold through the following
    // runs until the next call.
    rig.Drive(1, 0, 0);
    rig.Run(15);
    const Vector3 moved = rig.truck->transform().position() - start;
    EXPECT_GT(rig.truck->speed, 40);
    EXPECT_GT(rig.truck->currentGear, 1);  // the automatic box went up
    EXPECT_GT(moved.z, 80);
    EXPECT_LT(std::fabs(moved.x), 0.5f);  // no drift without steering
    EXPECT_LT(std::fabs(TruckRig::Heading(rig.truck->transform())), 1.0f);

    rig.Drive(0, 1, 0);
    // RunWhile ends when the condition turns false or the time is up, and returns the time taken.
    // A truck that did not stop would use up the 20 s and miss the 8 s bound.
    const float stopTime = rig.RunWhile(20, [&](float) { return Kmh(*rig.truck) > 0.5f; });
    EXPECT_LT(stopTime, 8);
    rig.Run(2);
    EXPECT_LT(rig.truck->speed, 0.5f);
    EXPECT_EQ(rig.truck->currentGear, 0);  // back in first for the next start
}

TEST(TruckDrivingTest, EngineOffStandsOnTheParkingBrake) {
    TruckRig rig(false);
    rig.Drive(1, 0, 0);
    rig.Run(5);
    // The truck must really be moving first, or standing still later would prove nothing about the
    // brake.
    ASSERT_GT(rig.truck->speed, 10);
    rig.truck->KillOrStartEngine(false);
    ASSERT_FALSE(rig.truck->engineRunning);
    rig.Drive(0, 0, 0);
    rig.Run(8);
    EXPECT_LT(rig.truck->speed, 0.5f) << "no pedal pressed, yet it stops";
    const Vector3 parked = rig.truck->transform().position();
    rig.Run(10);
    EXPECT_LT(glm::length(rig.truck->transform().position() - parked), 0.2f);
}

class TurnTest : public ::testing::TestWithParam<float> {};

TEST_P(TurnTest, TurnsTheWayItIsSteered) {
    const float steer = GetParam();
    TruckRig rig(false);
    rig.Drive(0.35f, 0, 0);
    rig.Run(4);
    rig.Drive(0.3f, 0, steer);
    rig.Run(2.5f);
    const float heading = TruckRig::Heading(rig.truck->transform());
    // Multiplying by the steering sign lets one check serve both directions: a heading of -50 with
    // steering -1 gives 50, while a turn the wrong way gives a negative number.
    EXPECT_GT(heading * steer, 30) << "heading " << heading;
    EXPECT_LT(heading * steer, 180) << "heading " << heading;
    EXPECT_GT(rig.truck->transform().up().y, 0.95f);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TurnTest, ::testing::Values(-1.0f, 1.0f),
                         [](const auto& steer) { return "Steer" + test::CaseName(steer.param); });

class TopSpeedTest : public ::testing::TestWithParam<float> {};

TEST_P(TopSpeedTest, GovernorHoldsMaxspeed) {
    TruckRig rig(true);
    rig.truck->maxspeed = GetParam();
    rig.Drive(1, 0, 0);
    float fastest = 0;
    // A condition that is always true runs the full time and serves as a probe on each step. The
    // same pattern is used in the tests below.
    rig.RunWhile(150, [&](float) {
        fastest = std::max(fastest, rig.truck->speed);
        return true;
    });
    // The peak catches overshoot and the final speed catches sagging: with a cap of 60 the truck
    // may touch 61.5 and must end at 56 or more.
    EXPECT_LE(fastest, GetParam() + 1.5f);
    EXPECT_GE(rig.truck->speed, GetParam() - 4);
}

INSTANTIATE_TEST_SUITE_P(Caps, TopSpeedTest, ::testing::Values(60.0f, 125.0f),
                         [](const auto& cap) { return "Kmh" + test::CaseName(cap.param); });

TEST(TruckDrivingTest, LoadedTruckReaches80InTruckTime) {
    TruckRig rig(true, 18000);
    rig.Drive(1, 0, 0);
    // If 80 km/h is not reached, the run lasts the full 80 s and fails the upper bound.
    const float t = rig.RunWhile(80, [&](float) { return rig.truck->speed < 80; });
    RecordProperty("zero_to_80_s", std::to_string(t));
    EXPECT_GE(t, 25);
    EXPECT_LE(t, 40);
    EXPECT_LT(rig.HitchGap(), 0.05f);
}

TEST(TruckDrivingTest, PublishesTheConsumptionFormula) {
    TruckRig rig(false);
    rig.Drive(0.8f, 0, 0);
    rig.Run(20);
    const VehicleController& c = *rig.truck;
    EXPECT_GT(c.currentConsumption, 0);
    // The expected value uses the controller's own gasInput, not the 0.8 passed to Drive, and the
    // speed and revs it shows now. The published figure must therefore belong to the same moment
    // as these values.
    EXPECT_FLOAT_EQ(c.currentConsumption,
                    FuelConsumption::PerDistance(c.speed, c.engineRPM, c.gasInput));
}

TEST(TruckDrivingTest, ReversesUpToItsReverseSpeed) {
    TruckRig rig(false);
    rig.truck->RestartChangingGear(-1);
    // The gear change takes time, so the direction is checked only after a second.
    rig.Run(1);
    ASSERT_EQ(rig.truck->direction, -1);
    const Vector3 start = rig.truck->transform().position();
    rig.Drive(1, 0, 0);
    float fastest = 0;
    rig.RunWhile(15, [&](float) {
        fastest = std::max(fastest, rig.truck->speed);
        return true;
    });
    // Once reverse is engaged, it is the gas pedal that moves the truck towards negative z.
    EXPECT_LT(rig.truck->transform().position().z - start.z, -20);
    EXPECT_LT(rig.truck->forwardSpeed(), 0);
    EXPECT_LE(fastest, rig.truck->maxReverseSpeed + 1.5f);
}

TEST(TruckDrivingTest, StaysUprightInALaneChangeAtSpeed) {
    TruckRig rig(true);
    rig.Drive(1, 0, 0);
    rig.RunWhile(90, [&](float) { return rig.truck->speed < 95; });
    float lowestUp = 1;
    for (float steer : {1.0f, -1.0f, 0.0f}) {
        rig.Drive(0.6f, 0, steer);
        rig.RunWhile(1.5f, [&](float) {
            // The height of the up vector is the cosine of the tilt, so the bound of 0.9 allows
            // about 26°. Taking the lowest value of both bodies at each step also catches a lean
            // that has righted itself by the end.
            lowestUp = std::min(
                {lowestUp, rig.truck->transform().up().y, rig.trailer->transform().up().y});
            return true;
        });
    }
    rig.Run(5);
    EXPECT_GT(lowestUp, 0.9f);
    EXPECT_LT(std::fabs(rig.HitchAngle()), 5);
    EXPECT_GT(rig.truck->speed, 70);
}

TEST(TruckDrivingTest, TrailerStaysHitchedAndArticulatesThroughATurn) {
    TruckRig rig(true);
    rig.Drive(0.4f, 0, 0);
    rig.RunWhile(20, [&](float) { return rig.truck->speed < 15; });
    float widest = 0, worstGap = 0;
    rig.Drive(0.2f, 0, 1);
    rig.RunWhile(25, [&](float) {
        // The widest angle shows that the joint bends at all; the gap is tracked on each step
        // because it could open briefly and close again.
        widest = std::max(widest, std::fabs(rig.HitchAngle()));
        worstGap = std::max(worstGap, rig.HitchGap());
        return true;
    });
    EXPECT_GT(widest, 25);
    EXPECT_LT(worstGap, 0.05f);
    // Straight again, the trailer falls in line behind.
    rig.Drive(0.3f, 0, 0);
    rig.Run(25);
    EXPECT_LT(std::fabs(rig.HitchAngle()), 5);
    EXPECT_LT(rig.HitchGap(), 0.05f);
}

TEST(TruckDrivingTest, ReversingWithLockJackknifes) {
    TruckRig rig(true);
    rig.truck->RestartChangingGear(-1);
    rig.Run(1);
    rig.Drive(0.6f, 0, 0.5f);
    float widest = 0;
    rig.RunWhile(30, [&](float) {
        widest = std::max(widest, std::fabs(rig.HitchAngle()));
        // The run stops as soon as the hitch has folded to 70°, so the check below fails only if
        // 30 s were not enough.
        return widest < 70;
    });
    EXPECT_GE(widest, 70);
    EXPECT_LT(rig.HitchGap(), 0.1f);
}

TEST(TruckDrivingTest, ReversingTrailerCanBeSteeredStraightAndRound) {
    // A driver who counter-steers the hitch angle towards a wanted one: the trailer follows
    // the wanted angle instead of folding up, so it can be backed into a spot.
    TruckRig rig(true);
    rig.truck->RestartChangingGear(-1);
    rig.Run(1);
    float wanted = 0;
    float worstError = 0;
    rig.RunWhile(40, [&](float t) {
        wanted = t < 12 ? 0.0f : 15.0f;
        // An error of 4° gives a steering input of -0.6, and from about 6.7° on the clamp holds it
        // at full lock.
        const float error = rig.HitchAngle() - wanted;
        // Steering into the trailer's swing pushes it back.
        rig.Drive(0.5f, 0, std::clamp(-error * 0.15f, -1.0f, 1.0f));
        // The first 6 s are left for settling. The jump of the wanted angle to 15° at 12 s is
        // judged only by where the hitch ends up.
        if (t > 6 && t < 12) worstError = std::max(worstError, std::fabs(error));
        return true;
    });
    EXPECT_LT(worstError, 4);
    EXPECT_NEAR(rig.HitchAngle(), 15, 4);
    EXPECT_LT(rig.HitchGap(), 0.1f);
}

TEST(TruckDrivingTest, TrailerBrakesWithTheTruckAndParksWhenUncoupled) {
    TruckRig rig(true);
    // Returns the smallest torque, so the lower bounds below hold for each wheel of the trailer.
    auto trailerBrake = [&] {
        float least = 1e9f;
        for (auto* w : rig.trailer->gameObject().GetComponentsInChildren<VehicleWheel>()) {
            least = std::min(least, w->wheelCollider()->brakeTorque);
        }
        return least;
    };
    rig.Drive(0, 0, 0);
    rig.Run(0.1f);
    EXPECT_LT(trailerBrake(), 500);  // rolling resistance only
    rig.Drive(0, 1, 0);
    rig.Run(0.1f);
    EXPECT_GT(trailerBrake(), 0.9f * rig.truck->brakeTorque);
    rig.Drive(0, 0, 0);
    // Both pedals are released, so the torque that follows comes from the uncoupling and not from
    // the driver's brake.
    rig.trailer->isTrailerConnected = false;
    rig.Run(0.1f);
    EXPECT_GE(trailerBrake(), rig.trailer->parkingBrakeTorque);
}

TEST(TruckDrivingTest, ComputerDriverFollowsThePathAndStops) {
    TruckRig rig(true);
    // 100 m straight on, a right-hand bend of 40 m radius, 120 m on.
    std::vector<Vector3> path{{0, 0, 0}, {0, 0, 100}};
    // The bend's centre is (40, 100). The count starts at 1 because angle zero is the point (0,
    // 100) already in the path; the ninth point is (40, 140), where the last straight begins.
    for (int i = 1; i <= 9; ++i) {
        const float a = static_cast<float>(i) * 10 * kDegToRad;
        path.emplace_back(40 - 40 * std::cos(a), 0, 100 + 40 * std::sin(a));
    }
    path.emplace_back(160, 0, 140);
    rig.truck->automaticGear = false;  // the computer shifts for itself
    rig.truck->aiDriver.SetPath(path, 40);
    rig.truck->AIController = true;
    float worst = 0, fastest = 0;
    int topGear = 0;
    rig.RunWhile(90, [&](float) {
        topGear = std::max(topGear, rig.truck->currentGear);
        const Vector3 p = rig.truck->transform().position();
        float nearest = 1e9f;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const Vector3 a = path[i], b = path[i + 1];
            const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            const Vector3 q = a + (b - a) * t;
            // Height is left out, as the path lies at zero and only the sideways deviation
            // matters.
            nearest = std::min(nearest, glm::length(Vector3(p.x - q.x, 0, p.z - q.z)));
        }
        worst = std::max(worst, nearest);
        fastest = std::max(fastest, rig.truck->speed);
        return true;
    });
    EXPECT_TRUE(rig.truck->aiDriver.finished());
    EXPECT_LT(rig.truck->speed, 1);
    EXPECT_LT(glm::length(rig.truck->transform().position() - path.back()), 10);
    EXPECT_LT(worst, 2.5f);
    EXPECT_LT(fastest, 44);
    EXPECT_GE(topGear, 3);                   // it shifted up on the way
    EXPECT_EQ(rig.truck->currentGear, 0);    // and back down to stop
    EXPECT_GT(rig.truck->brakeInput, 0.5f);  // the inputs show what the driver does
}

TEST(TruckDrivingTest, WithoutGearButtonsTheBrakePedalBacksUp) {
    TruckRig rig(false);
    // With this off, holding the brake at a standstill selects reverse, and the pedal then drives
    // the truck backwards.
    rig.truck->semiAutomaticGear = false;
    rig.Drive(0, 1, 0);
    rig.Run(2);
    EXPECT_EQ(rig.truck->direction, -1);
    const float z = rig.truck->transform().position().z;
    rig.Run(5);
    EXPECT_LT(rig.truck->transform().position().z, z - 3);
    rig.Drive(1, 0, 0);  // the throttle stops it and then selects forward again
    rig.RunWhile(10, [&](float) { return rig.truck->direction < 0; });
    EXPECT_EQ(rig.truck->direction, 1);
}

// Drives a fixed programme and returns a hash of where everything ended up.
uint64_t ProgrammeHash() {
    TruckRig rig(true);
    rig.Drive(1, 0, 0);
    rig.Run(12);
    rig.Drive(0.5f, 0, 0.7f);
    rig.Run(6);
    rig.Drive(0, 0.6f, -0.3f);
    rig.Run(5);
    // The physics hash comes first, and the controller's own values, such as revs and gear, are
    // mixed in on top.
    uint64_t h = rig.physics().StateHash();
    auto mix = [&h](float v) {
        uint32_t bits = 0;
        // The bit pattern is hashed, not a rounded value, so a difference in the last bit already
        // changes the result.
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    const VehicleController& c = *rig.truck;
    mix(c.speed);
    mix(c.engineRPM);
    mix(c.steerAngle());
    mix(static_cast<float>(c.currentGear));
    mix(static_cast<float>(c.direction));
    return h;
}

TEST(TruckDrivingTest, SameInputsGiveTheSameState) {
    const uint64_t first = ProgrammeHash();
    // The second run, with a fresh rig, is compared with the first and not with a stored number,
    // so tuning the truck does not break this test.
    EXPECT_EQ(ProgrammeHash(), first);
}

}  // namespace
}  // namespace lh
