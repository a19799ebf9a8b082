/*
 * Takes a fresh snapshot of the player's truck and trailer from the scene and keeps nothing
 * between calls. Wheel positions are averaged into axle centres, and from these come the truck's
 * position, the wheelbase and the trailer's length; steering angles are turned from degrees into
 * radians. Without a truck the view keeps its defaults, and without a trailer only the truck's
 * part is filled.
 */
#include "app/longhaul/autopilot/rig_view.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "game/common/scene_lookup.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_wheel.hpp"

namespace lh::app {
namespace {

struct AxleCentres {
    Vector3 front{0, 0, 0}, rear{0, 0, 0};
    int fronts = 0, rears = 0;
};

// Steered wheels make the front axle, the rest the rear group (a trailer has only those).
AxleCentres AxlesUnder(const GameObject& vehicle) {
    AxleCentres axles;
    const GameObject* colliders = DescendantByPath(&vehicle, "Wheel Colliders");
    if (!colliders) return axles;
    for (Transform* child : colliders->transform().children()) {
        const auto* wheel = child->gameObject().GetComponent<VehicleWheel>();
        if (!wheel) continue;
        const Vector3 at = child->position();
        if (wheel->canSteer) {
            axles.front += at;
            ++axles.fronts;
        } else {
            axles.rear += at;
            ++axles.rears;
        }
    }
    // The sums become averages here: rear wheels at z = -1 and z = -2 give -1.5. A count of zero
    // skips the division, and callers test the count before they trust the centre.
    if (axles.fronts) axles.front /= static_cast<float>(axles.fronts);
    if (axles.rears) axles.rear /= static_cast<float>(axles.rears);
    return axles;
}

// A change in progress reads as 0, which makes the control driver hold off another gear click.
// currentGear counts from zero, so 0 shows as 1.
int ShownGear(const VehicleController& truck) {
    if (truck.changingGear) return 0;
    if (truck.direction < 0) return -1;
    return truck.currentGear + 1;
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// Only the ratio and signs matter, so the vector need not have unit length: +z gives 0, +x a
// quarter turn.
float YawOf(const Vector3& forward) { return std::atan2(forward.x, forward.z); }

RigView LookAtRig() {
    RigView view;
    VehicleController* truck = FindPlayerTruck();
    if (!truck) return view;
    view.found = true;
    const Transform& body = truck->transform();
    const AxleCentres axles = AxlesUnder(truck->gameObject());
    view.truckPosition = axles.rears ? axles.rear : body.position();
    view.truckYaw = YawOf(body.forward());
    view.speedKmh = truck->forwardSpeed();
    view.gear = ShownGear(*truck);
    view.engineRunning = truck->engineRunning;
    view.takesCommands = truck->canControl && !truck->AIController && truck->engineRunning;
    view.steerAngle = truck->steerAngle() * kDegToRad;
    // This lock scales the stick while driving; the plan is made with fullLock instead.
    view.maxSteerAngle = truck->steering.LockAt(std::fabs(truck->speed)) * kDegToRad;
    view.fullLock = truck->steering.maxSteerAngle * kDegToRad;
    if (axles.fronts && axles.rears) view.wheelbase = Flat(axles.front, axles.rear);
    const GameObject* fifth = DescendantByPath(&truck->gameObject(), "Static/ConnectPoint");
    view.fifthWheelPosition = fifth ? fifth->transform().position() : view.truckPosition;
    // Measured along the truck's forward axis, so it is negative for a coupling point behind the
    // axle, and 0 when the point was not found.
    view.hitchOffset = glm::dot(view.fifthWheelPosition - view.truckPosition, body.forward());

    GameObject* trailer = GameObject::FindWithTag("Trailer");
    if (!trailer) return view;
    view.hasTrailer = true;
    const auto* coupling = trailer->GetComponent<TruckTrailer>();
    // A tagged trailer may merely stand in the scene, so its own coupling must also report the
    // connection.
    view.coupled = FindCoupledTrailer() != nullptr && coupling && coupling->isTrailerConnected;
    const Transform& box = trailer->transform();
    view.trailerPosition = box.position();
    view.trailerYaw = YawOf(box.forward());
    const auto* joint = trailer->GetComponent<ConfigurableJoint>();
    view.hitchPosition = joint ? box.TransformPoint(joint->anchor()) : box.position();
    const AxleCentres trailerAxles = AxlesUnder(*trailer);
    view.trailerAxlePosition = trailerAxles.rears ? trailerAxles.rear : box.position();
    // With neither joint nor wheels found both ends are the body's origin and the length is 0.
    view.trailerLength = Flat(view.hitchPosition, view.trailerAxlePosition);
    return view;
}

}  // namespace lh::app
