/*
 * Estimates fuel use from speed, revs and throttle; PerDistance divides Instant's rate by the
 * speed.
 */
#include "platform/vehicle/fuel_consumption.hpp"

#include <algorithm>

namespace lh {

float FuelConsumption::Instant(float speed, float engineRPM, float gasInput) {
    const float v = std::max(speed, kLowestSpeed);
    const float ratio = v / kReferenceSpeed;
    return ratio * ratio * engineRPM * gasInput * kConstantSpeedConsumption /
           (kSecondsPer100Km * kReferenceRPM);
}

float FuelConsumption::PerDistance(float speed, float engineRPM, float gasInput) {
    if (speed <= 1.0f) return 0.0f;
    // Instant uses at least 50 km/h but the divisor is the real speed, so crawling raises the
    // figure.
    return Instant(speed, engineRPM, gasInput) / speed;
}

}  // namespace lh
