// The "ConnectTrailer" button: joins the waiting trailer to the truck at the fifth wheel.
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"

#include "engine/ui/image.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {

void DashboardButtons::ConnectTrailer() {
    GameObject* trailerObject = GameObject::FindWithTag("Trailer");
    VehicleController* truck = FindPlayerTruck();
    if (!trailerObject || !truck) return;
    trailer = trailerObject;
    GameObject& truckObject = truck->gameObject();
    GameObject* truckPoint = DescendantByPath(&truckObject, "Static/ConnectPoint");
    GameObject* trailerPoint = DescendantByPath(trailerObject, "Static/ConnectPoint");
    auto* joint = trailerObject->GetComponent<ConfigurableJoint>();
    auto* truckBody = truckObject.GetComponent<Rigidbody>();
    auto* trailerBody = trailerObject->GetComponent<Rigidbody>();
    if (!truckPoint || !trailerPoint || !joint || !truckBody || !trailerBody) return;

    SetActiveIfFound(FindIncludingHidden(scene_paths::kConnectTrailer), false);
    SetActiveIfFound(DescendantByPath(&truckObject, "Static"), false);
    SetActiveIfFound(DescendantByPath(trailerObject, "Static"), false);
    SetActiveIfFound(FindIncludingHidden(scene_paths::kGuideArrow), false);

    // The joint keeps the pose it is connected in as its rest pose: connect with the truck
    // lined up with the trailer, so that the pair rests straight.
    Transform& truckTransform = truckObject.transform();
    const Quaternion ownRotation = truckTransform.rotation();
    truckTransform.SetRotation(trailerObject->transform().rotation());
    const Vector3 fifthWheel = truckPoint->transform().localPosition();
    joint->SetConnectedBody(truckBody);
    joint->SetConnectedAnchor({0, fifthWheel.y, fifthWheel.z});
    truckTransform.SetRotation(ownRotation);

    const Vector3 kingPin = trailerPoint->transform().localPosition();
    const float heading = trailerObject->transform().eulerAngles().y;
    trailerObject->transform().SetPosition(truckPoint->transform().position() +
                                           AngleAxis(heading - 180, kUp) *
                                               Vector3(0, std::fabs(kingPin.y), kingPin.z));
    trailerBody->SetKinematic(false);

    if (DrivingSceneLink* init = FindDrivingScene()) init->SetNavigation(false, true);

    if (truck->lowBeamHeadLightsOn || truck->highBeamHeadLightsOn) {
        SetActiveIfFound(DescendantByPath(trailerObject, "Chassis/Lights/Brake"), true);
    }
    if (truck->direction != 1) {
        SetActiveIfFound(DescendantByPath(trailerObject, "Chassis/Lights/Reverse"), true);
    }

    Prefs::SetIsTrailerContacted(true);
    if (auto* coupling = trailerObject->GetComponent<TruckTrailer>()) {
        coupling->isTrailerConnected = true;
        // A trailer spawned before the truck was known brakes with no one otherwise.
        if (!coupling->carController) coupling->SetCarController(truck);
    }

    SetButtons();
    if (auto* controls = ComponentAtPath<MobileButtons>(scene_paths::kControls))
        controls->SetController();
    // The gauges reload the fuel from the store: keep what the tank holds now, so coupling
    // neither fills nor drains it.
    if (auto* fuel = ComponentAtPath<Image>(scene_paths::kFuelGauge)) {
        Prefs::SetFuel(fuel->fillAmount());
    }
    if (auto* gauges = GetComponent<DashboardInputs>()) gauges->SetLabels();
    Scene* active = Scene::Active();
    if (auto* rig = active ? active->FindObjectOfType<VehicleCameraController>() : nullptr) {
        rig->mouseOrbit.SetTrailer();
    }

    for (Rigidbody* body : {truckBody, trailerBody}) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->Sleep();
    }
    truckBody->WakeUp();
    trailerBody->WakeUp();
}

}  // namespace lh
