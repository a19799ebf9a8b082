/*
 * Creates the shared settings on first use, then returns that same object.
 */
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings settings;
    return settings;
}

}  // namespace lh
