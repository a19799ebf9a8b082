#pragma once

namespace lh {

// Fuel used per unit of distance at this moment. The burn rate scales with the square of the
// speed (never taken below 50 km/h), with the revs and with the throttle; a truck at a
// standstill (1 km/h or less) burns nothing.
struct FuelConsumption {
    static constexpr float kReferenceSpeed = 130.0f;  // km/h
    static constexpr float kConstantSpeedConsumption = 4.3f;
    static constexpr float kSecondsPer100Km = 2769.0f;
    static constexpr float kReferenceRPM = 1897.0f;
    static constexpr float kLowestSpeed = 50.0f;

    // Burn rate at this moment, before it is spread over the distance.
    static float Instant(float speed, float engineRPM, float gasInput);
    // The value the controller publishes as currentConsumption.
    static float PerDistance(float speed, float engineRPM, float gasInput);
};

}  // namespace lh
