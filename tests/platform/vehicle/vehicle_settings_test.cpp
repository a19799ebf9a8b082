/*
 * Checks that the settings are one shared object, that it starts with the expected defaults, and
 * that Reset brings changed values back.
 */
#include "platform/vehicle/vehicle_settings.hpp"

#include <gtest/gtest.h>

namespace lh {
namespace {

TEST(VehicleSettingsTest, OneSharedInstanceWithTheGameDefaults) {
    // The instance outlives a single test, so resetting first keeps values changed elsewhere out
    // of the default checks.
    VehicleSettings::Reset();
    VehicleSettings& s = VehicleSettings::Instance();
    EXPECT_EQ(&s, &VehicleSettings::Instance());
    EXPECT_EQ(s.speedUnit, VehicleSettings::SpeedUnit::Kmh);
    EXPECT_EQ(s.dashboardType, VehicleSettings::DashboardType::Gauges);
    EXPECT_FALSE(s.useAccelerometerForSteering);
    EXPECT_FALSE(s.useSteeringWheelForSteering);
    EXPECT_FLOAT_EQ(s.fixedTimeStep, 0.02f);
    // The game stores the controller type as a number; mobile is 1.
    EXPECT_EQ(static_cast<int>(VehicleSettings::ControllerType::Mobile), 1);
    s.controllerType = VehicleSettings::ControllerType::Mobile;
    s.fixedTimeStep = 0.01f;
    VehicleSettings::Reset();
    // Fetched anew rather than read through s, so the check holds whether Reset rewrites the
    // object or replaces it.
    EXPECT_EQ(VehicleSettings::Instance().controllerType,
              VehicleSettings::ControllerType::Keyboard);
    EXPECT_FLOAT_EQ(VehicleSettings::Instance().fixedTimeStep, 0.02f);
}

}  // namespace
}  // namespace lh
