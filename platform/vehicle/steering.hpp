#pragma once

namespace lh {

// Steering geometry of a truck: full lock at walking pace for tight turns; above that the lock
// shrinks with the square of the speed, so that a steady turn at full lock always pulls the
// same sideways acceleration, one a loaded truck takes without tipping. A held steering button
// therefore cannot roll the truck at speed. The curve is fixed by one point: the lock left at
// a given high speed.
struct Steering {
    float maxSteerAngle = 38;                // degrees of the road wheels, at low speed
    float highSpeedSteerAngle = 1.1f;        // degrees left at highSpeedSteerAngleAtSpeed
    float highSpeedSteerAngleAtSpeed = 100;  // km/h
    float steerSpeed = 90;                   // degrees per second the road wheels can turn
    float fullLockTime = 0.4f;               // seconds from straight to the lock, at the least

    // The lock available at this speed (km/h).
    float LockAt(float speed) const;
    // Moves the wheel angle towards steerInput (-1..1, + right).
    float Step(float current, float steerInput, float speed, float dt) const;
};

// Inner and outer wheel angles of one steered axle for a turn of `angle` degrees about the
// rear axle (+ right), so that neither front tyre scrubs.
struct AckermannAngles {
    float left = 0;
    float right = 0;
};
AckermannAngles Ackermann(float angle, float wheelbase, float track);

}  // namespace lh
