#pragma once

namespace lh {

// Settings shared by every vehicle of the game, read by the dashboard, the touch controls and
// the pause menus. One instance for the whole program.
struct VehicleSettings {
    enum class SpeedUnit { Kmh, Mph };
    // None hides the dashboard gauges.
    enum class DashboardType { None, Gauges };
    // Only the mobile type enables the on-screen touch controls.
    enum class ControllerType { Keyboard = 0, Mobile = 1, Gamepad = 2 };

    SpeedUnit speedUnit = SpeedUnit::Kmh;
    DashboardType dashboardType = DashboardType::Gauges;
    ControllerType controllerType = ControllerType::Keyboard;
    bool useAccelerometerForSteering = false;
    bool useSteeringWheelForSteering = false;
    // The physics step the game goes back to after a pause or a slow-motion ramp.
    float fixedTimeStep = 0.02f;

    static VehicleSettings& Instance();
    // Back to the defaults (tests, a fresh start).
    static void Reset() { Instance() = VehicleSettings{}; }
};

}  // namespace lh
