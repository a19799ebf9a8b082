#include "platform/vehicle/steering.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.hpp"

namespace lh {
namespace {

constexpr float kWheelbase = 4;

// Sideways acceleration of a steady turn at this speed and wheel angle.
float Lateral(float kmh, float degrees) {
    const float v = kmh / 3.6f;
    return v * v * std::tan(degrees * kDegToRad) / kWheelbase;
}

TEST(SteeringTest, FullLockAtLowSpeedLessAsSpeedRises) {
    const Steering s;
    EXPECT_FLOAT_EQ(s.LockAt(0), s.maxSteerAngle);
    EXPECT_FLOAT_EQ(s.LockAt(10), s.maxSteerAngle);
    EXPECT_NEAR(s.LockAt(s.highSpeedSteerAngleAtSpeed), s.highSpeedSteerAngle, 1e-4f);
    // Past full lock, every speed gets the same sideways pull from a full-lock turn.
    const float pull = Lateral(s.highSpeedSteerAngleAtSpeed, s.highSpeedSteerAngle);
    EXPECT_LT(pull, 4.5f);  // below what tips a loaded truck
    float previous = s.maxSteerAngle;
    for (float kmh : {30.0f, 50.0f, 80.0f, 125.0f}) {
        const float lock = s.LockAt(kmh);
        EXPECT_LT(lock, previous) << kmh;
        EXPECT_NEAR(Lateral(kmh, lock), pull, 0.01f) << kmh;
        previous = lock;
    }
}

TEST(SteeringTest, WheelsTurnAtTheSteeringRate) {
    const Steering s;
    float angle = s.Step(0, 1, 0, 0.1f);
    EXPECT_FLOAT_EQ(angle, s.steerSpeed * 0.1f);
    for (int i = 0; i < 20; ++i) angle = s.Step(angle, 5, 0, 0.1f);  // beyond the lock
    EXPECT_FLOAT_EQ(angle, s.maxSteerAngle);
    for (int i = 0; i < 20; ++i) angle = s.Step(angle, -1, 0, 0.1f);
    EXPECT_FLOAT_EQ(angle, -s.maxSteerAngle);
}

TEST(SteeringTest, SpeedingUpTakesTheLockAwayAtOnce) {
    const Steering s;
    const float angle = s.Step(s.maxSteerAngle, 1, 90, 0.02f);
    EXPECT_FLOAT_EQ(angle, s.LockAt(90));
}

TEST(SteeringTest, AckermannTurnsTheInnerWheelMore) {
    const float track = 2;
    const AckermannAngles right = Ackermann(30, kWheelbase, track);
    EXPECT_GT(right.right, 30);
    EXPECT_LT(right.left, 30);
    // Both wheels roll about the same centre on the rear axle line.
    const float radius = kWheelbase / std::tan(30 * kDegToRad);
    EXPECT_NEAR(kWheelbase / std::tan(right.right * kDegToRad), radius - track / 2, 1e-3f);
    EXPECT_NEAR(kWheelbase / std::tan(right.left * kDegToRad), radius + track / 2, 1e-3f);
    const AckermannAngles left = Ackermann(-30, kWheelbase, track);
    EXPECT_FLOAT_EQ(left.left, -right.right);
    EXPECT_FLOAT_EQ(left.right, -right.left);
    const AckermannAngles straight = Ackermann(0, kWheelbase, track);
    EXPECT_EQ(straight.left, 0);
    EXPECT_EQ(straight.right, 0);
}

}  // namespace
}  // namespace lh
