/*
 * Brakes and slows a trailer's wheels in each physics step, with the truck's pedal when coupled
 * and with a fixed torque otherwise. The wheel list gathered by FindWheels serves both the binding
 * to a controller and the per-step loop.
 */
#include "platform/vehicle/truck_trailer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_wheel.hpp"

namespace lh {

void TruckTrailer::Awake() {
    body_ = GetComponent<Rigidbody>();
    // A loaded trailer's weight sits low over its axles, where the authored "COM" marks it.
    if (Transform* com = transform().Find("COM"); com && body_) {
        body_->SetCenterOfMass(transform().InverseTransformPoint(com->position()));
    }
    FindWheels();
}

void TruckTrailer::FindWheels() {
    wheels_.clear();
    Transform* group = transform().Find("Wheel Colliders");
    if (!group) return;
    for (VehicleWheel* w : group->gameObject().GetComponentsInChildren<VehicleWheel>(true)) {
        wheels_.emplace_back(w);
    }
}

void TruckTrailer::SetCarController(VehicleController* controller) {
    carController = controller;
    // Searched again so that wheels added since the last search are bound too.
    FindWheels();
    for (const auto& ref : wheels_) {
        if (VehicleWheel* w = ref.Get()) w->carController = controller;
    }
}

void TruckTrailer::Start() {
    // Wheels wired after creation are picked up here.
    if (wheels_.empty()) FindWheels();
}

void TruckTrailer::FixedUpdate() {
    if (Time::deltaTime() <= 0) return;
    // Both the flag and a live controller are needed; lacking either, the trailer counts as
    // uncoupled.
    const VehicleController* truck = isTrailerConnected ? carController.Get() : nullptr;
    for (const auto& ref : wheels_) {
        VehicleWheel* w = ref.Get();
        WheelCollider* wc = w ? w->wheelCollider() : nullptr;
        if (!wc) continue;
        wc->motorTorque = 0;
        wc->steerAngle = 0;
        float brake = 0;
        if (w->canBrake) {
            const VehicleController* bound = w->carController.Get();
            // The pedal is read through the wheel's own controller, so an unbound wheel stays on
            // the parking brake even while the trailer is connected.
            brake = truck && bound ? bound->appliedBrake() * bound->brakeTorque * w->brakeScale
                                   : parkingBrakeTorque;
        }
        // Applies to unbraked wheels as well, but only on the ground: a 20000 N load on a 0.5 m
        // wheel adds 70 N m by default.
        if (WheelHit hit; wc->GetGroundHit(hit))
            brake += rollingResistance * hit.force * wc->radius;
        wc->brakeTorque = brake;
    }
    Rigidbody* body = body_.Get();
    if (truck && body && !body->isKinematic()) {
        const Vector3 v = body->velocity();
        // Velocity times its length gives a force against the motion that grows with the square of
        // the speed: 490 N at 20 m/s by default.
        body->AddForce(-v * glm::length(v) * (0.5f * 1.225f * dragArea));
    }
}

}  // namespace lh
