/*
 * Pairs a wheel collider with its visible model once at start-up, then copies the collider's world
 * pose to the model in LateUpdate.
 */
#include "platform/vehicle/vehicle_wheel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace lh {

void VehicleWheel::Awake() {
    collider_ = GetComponent<WheelCollider>();
    // A model set beforehand wins over the lookup by name.
    if (wheelModel) return;
    // "<vehicle>/Wheel Colliders/<wheel>" pairs with "<vehicle>/Wheel Models/<wheel>".
    Transform* group = transform().parent();
    Transform* vehicle = group ? group->parent() : nullptr;
    if (!vehicle) return;
    if (Transform* model = vehicle->Find("Wheel Models/" + gameObject().name)) {
        wheelModel = &model->gameObject();
    }
}

WheelCollider* VehicleWheel::wheelCollider() const {
    // The collider may have been added after this component.
    if (!collider_) collider_ = GetComponent<WheelCollider>();
    return collider_.Get();
}

void VehicleWheel::LateUpdate() {
    WheelCollider* wheel = wheelCollider();
    GameObject* model = wheelModel.Get();
    // With the collider disabled the model keeps its last pose; the check also covers a wheel
    // whose model was not found.
    if (!wheel || !model || !wheel->isActiveAndEnabled()) return;
    Vector3 position;
    Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    model->transform().SetPositionAndRotation(position, rotation);
}

}  // namespace lh
