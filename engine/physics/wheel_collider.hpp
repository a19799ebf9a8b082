#pragma once
#include "engine/physics/collider.hpp"

namespace lh {

// The suspension spring: force = spring × compression + damper × compression speed, with the
// wheel resting where the spring alone would hold the body's share of weight.
struct JointSpring {
    float spring = 35000;  // N/m
    float damper = 4500;   // N s/m
    // Kept for authored data; the wheel rests wherever the spring carries its load.
    float targetPosition = 0.5f;
};

// Grip against slip: rises from 0 to extremumValue at extremumSlip, then falls towards
// asymptoteValue at asymptoteSlip and stays there; times `stiffness`. Values are multiples of
// the wheel's load. Forward slip is the ratio of spin to ground speed, sideways slip the
// sideways speed of the contact in m/s.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;
    float Evaluate(float slip) const;
};

struct WheelHit {
    Collider* collider = nullptr;  // valid until the next step
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Vector3 forwardDir{0, 0, 1};
    Vector3 sidewaysDir{1, 0, 0};
    float force = 0;  // suspension force, N
    float forwardSlip = 0;
    float sidewaysSlip = 0;
};

// A wheel on a ray: the suspension hangs from the wheel's object position (plus center) along
// the body's down axis, for suspensionDistance, and the wheel of `radius` touches the ground
// below. Attached to the nearest Rigidbody up the object tree; it drives, brakes and steers
// that body with its tyre forces. It has no shape of its own, so it neither collides nor
// shows up in queries. Re-parenting the wheel, or moving the tree under another body, moves
// it to that body at the next step.
//
// The per-step inputs (motorTorque, brakeTorque, steerAngle) are plain fields read at every
// physics step.
class WheelCollider : public Collider {
  public:
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring{};
    float mass = 20;  // kg, for the wheel's spin inertia
    WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    float motorTorque = 0;  // N m, positive drives forward
    float brakeTorque = 0;  // N m, never negative
    float steerAngle = 0;   // degrees about the body's up axis, positive turns right
    // Height above the contact point where tyre forces act; lower is steadier.
    float forceAppPointDistance = 0;

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    // The wheel's centre and rotation (steer and spin) in world space.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // False when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;

  private:
    friend class PhysicsWorld;
    friend struct WheelSolver;

    float rpm_ = 0;
    float spinAngle_ = 0;    // radians
    float compression_ = 0;  // metres from full extension
    bool grounded_ = false;
    WheelHit hit_{};
};

}  // namespace lh
