#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace lh {

// The driving scene as it stands, read from the live scene where it runs (truck, gauges,
// clock), else from the saved state.
struct DrivingState {
    std::string truck;
    float x = 0, y = 0, z = 0;
    float speed = 0;  // km/h
    int gear = 0;     // 1-based forward gear, -1 reverse
    float fuel = 1, condition = 1;
    std::string job = "none";  // "From->To Trailer coupled|waiting"
    float routeProgress = 0;   // 0..100
    float money = 0;
    int level = 1, xp = 0;
    long long clockTicks = 0;
    int cameraMode = 1;
};
DrivingState ReadDrivingState();

// One line: truck, position, game clock, job and fuel.
std::string DrivingSummaryLine();
// Every field of the state as one JSON object.
std::string DrivingSummaryJson();
// A value by name for scripted checks: speed, gear, fuel, condition, money, level, xp,
// progress, camera, x, y, z; nothing for an unknown name.
std::optional<double> DrivingValue(std::string_view name);

}  // namespace lh
