#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class GameObject;
class VehicleController;
class WheelCollider;

// Sits beside a WheelCollider under a vehicle's "Wheel Colliders" and says what the wheel is
// for: steered, driven, braked. It is bound to the controller whose pedals it answers to — for
// a trailer's wheels that is the towing truck's, re-bound when the truck changes. It also
// keeps the visible wheel ("Wheel Models/<same name>" of its vehicle) on the collider's pose.
class VehicleWheel : public Component {
  public:
    Ref<VehicleController> carController;
    bool canSteer = false;
    bool canPower = false;
    bool canBrake = true;
    // Share of the controller's brake torque this wheel gets (trailer axles carry more load).
    float brakeScale = 1;
    // The wheel drawn for this collider; found by name at start-up when not set.
    Ref<GameObject> wheelModel;

    WheelCollider* wheelCollider() const;

    void Awake() override;
    void LateUpdate() override;

  private:
    mutable Ref<WheelCollider> collider_;
};

}  // namespace lh
