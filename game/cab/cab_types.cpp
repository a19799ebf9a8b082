/*
 * Ties the cab's C++ types to the names that scene and prefab files use for them. One function
 * fills the registry it is given: first the plain records that make up the camera rig's views,
 * then the components, each with the members that files may set. Members left out here are filled
 * in by the code at run time.
 */
#include "game/cab/cab_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/audio/audio_codecs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/camera_attach_to.hpp"
#include "game/cab/camera_look_at.hpp"
#include "game/cab/camera_mouse_orbit.hpp"
#include "game/cab/connect_collider.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/cab/dashboard_click.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/cab/steering_wheel.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "platform/sky/sky_dome.hpp"

namespace lh {

void RegisterCabTypes(ComponentRegistry& registry) {
    // The rig's views are records inside the rig; registered first so the rig can hold them.
    registry.AddRecord<CameraAttachTo>("CameraAttachTo");
    // The keys repeat the members' spelling exactly, capitals included, here and in the types
    // below. Renaming a member need not change its key, but changing a key also means changing the
    // files that use it.
    registry.AddRecord<CameraMouseOrbit>("CameraMouseOrbit")
        .Field("distance", &CameraMouseOrbit::distance)
        .Field("minVerticalAngle", &CameraMouseOrbit::minVerticalAngle)
        .Field("maxVerticalAngle", &CameraMouseOrbit::maxVerticalAngle)
        .Field("horizontalSpeed", &CameraMouseOrbit::horizontalSpeed)
        .Field("verticalSpeed", &CameraMouseOrbit::verticalSpeed)
        .Field("orbitDamping", &CameraMouseOrbit::orbitDamping)
        .Field("minDistance", &CameraMouseOrbit::minDistance)
        .Field("maxDistance", &CameraMouseOrbit::maxDistance)
        .Field("distanceSpeed", &CameraMouseOrbit::distanceSpeed)
        .Field("distanceDamping", &CameraMouseOrbit::distanceDamping)
        .Field("orbitArea", &CameraMouseOrbit::orbitArea);
    registry.AddRecord<CameraLookAt>("CameraLookAt").Field("damping", &CameraLookAt::damping);
    // The three views are members of the rig itself, so their values are written inside the rig's
    // own entry. `attachTo` has no fields of its own to set: CameraAttachTo finds its objects by
    // path when it is initialized and enabled.
    registry.Add<VehicleCameraController>("VehicleCameraController")
        .Field("mode", &VehicleCameraController::mode)
        .Field("attachTo", &VehicleCameraController::attachTo)
        .Field("mouseOrbit", &VehicleCameraController::mouseOrbit)
        .Field("lookAt", &VehicleCameraController::lookAt);

    registry.Add<DashboardClick>("DashboardClick").Field("button", &DashboardClick::button);
    registry.Add<DashboardButtons>("DashboardButtons")
        .Field("Headlights", &DashboardButtons::Headlights)
        .Field("leftIndicator", &DashboardButtons::leftIndicator)
        .Field("rightIndicator", &DashboardButtons::rightIndicator)
        .Field("leftIndicatorButton", &DashboardButtons::leftIndicatorButton)
        .Field("rightIndicatorButton", &DashboardButtons::rightIndicatorButton)
        .Field("hazardButton", &DashboardButtons::hazardButton)
        .Field("wiperButton", &DashboardButtons::wiperButton)
        .Field("shortWait", &DashboardButtons::shortWait)
        .Field("longWait", &DashboardButtons::longWait);
    // The two needles set here are starting values. Entering the cab view points both at the
    // truck's interior gauges; leaving it points RPMNeedle at the one under "UI/DashBoard/RPM" and
    // clears KmhNeedle. `isInside` is switched along with them and so is not a field.
    registry.Add<DashboardInputs>("DashboardInputs")
        .Field("RPMNeedle", &DashboardInputs::RPMNeedle)
        .Field("KmhNeedle", &DashboardInputs::KmhNeedle)
        .Field("KMHLabel", &DashboardInputs::KMHLabel)
        .Field("KMHLabelInside", &DashboardInputs::KMHLabelInside)
        .Field("SpeedType", &DashboardInputs::SpeedType)
        .Field("GearLabel", &DashboardInputs::GearLabel)
        .Field("GearLabelInside", &DashboardInputs::GearLabelInside)
        .Field("Hour", &DashboardInputs::Hour)
        .Field("FuelGuage", &DashboardInputs::FuelGuage)
        .Field("shortWait", &DashboardInputs::shortWait);
    // `shortWait` above belongs to two types, DashboardButtons and DashboardInputs, and is set
    // separately for each; MobileButtons takes no waits from files.
    registry.Add<MobileButtons>("MobileButtons")
        .Field("gasButton", &MobileButtons::gasButton)
        .Field("brakeButton", &MobileButtons::brakeButton)
        .Field("airButton", &MobileButtons::airButton)
        .Field("leftButton", &MobileButtons::leftButton)
        .Field("rightButton", &MobileButtons::rightButton)
        .Field("steeringWheel", &MobileButtons::steeringWheel)
        .Field("handbrakeButton", &MobileButtons::handbrakeButton)
        .Field("ccButton", &MobileButtons::ccButton)
        .Field("gearButton", &MobileButtons::gearButton)
        .Field("hornButton", &MobileButtons::hornButton)
        .Field("airBrakes", &MobileButtons::airBrakes);
    registry.Add<SteeringWheel>("SteeringWheel")
        .Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .Field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed);
    // No fields: a file can only name this type, not tune it.
    registry.Add<ConnectCollider>("ConnectCollider");
}

}  // namespace lh
