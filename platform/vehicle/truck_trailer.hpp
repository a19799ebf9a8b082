#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Rigidbody;
class VehicleController;
class VehicleWheel;

// The trailer's side of the coupling, on the trailer's root object beside its Rigidbody and
// the ConfigurableJoint that the game connects to the truck at the fifth wheel. While
// connected, the trailer's wheels brake with the truck's pedal; while not, they hold the
// trailer on its parking brake.
class TruckTrailer : public Component {
  public:
    // The extra camera distance the trailer's length needs.
    int MinDistance = 15;
    bool isTrailerConnected = false;
    Ref<VehicleController> carController;

    float parkingBrakeTorque = 8000;   // N m per wheel, uncoupled
    float dragArea = 2.0f;             // m²; most of the face is behind the cab
    float rollingResistance = 0.007f;  // of each wheel's load

    // Binds the trailer and every wheel under its "Wheel Colliders" to a truck's controller
    // (null unbinds them), as when the player switches trucks.
    void SetCarController(VehicleController* controller);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    void FindWheels();

    Ref<Rigidbody> body_;
    std::vector<Ref<VehicleWheel>> wheels_;
};

}  // namespace lh
