#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

namespace physics_detail {
struct BodyEntry;
class Registry;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // N, applied over the step
    Acceleration,    // m/s², applied over the step, mass ignored
    Impulse,         // N s, at once
    VelocityChange,  // m/s, at once, mass ignored
};

// Axes a body may not move or turn along, in world space.
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Puts the object (and the colliders in its tree down to the next body) under the physics.
// A dynamic body moves the object's transform after every step; a kinematic one follows the
// transform (or MovePosition / MoveRotation) and pushes dynamic bodies out of its way. Setting
// the transform of a dynamic body teleports it at the next step, keeping its velocity.
//
// Units: kg, m, s, radians for angular values. World space is Y up, Z forward.
class Rigidbody : public Component {
  public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular damping per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t freezeFlags);

    // In the object's local space. By default the volume centroid of the body's colliders;
    // setting it fixes it until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // world space, rad/s
    void SetAngularVelocity(const Vector3& w);
    // Velocity of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Where the body is in the simulation (the object's pose after the last step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: the
    // body is put there at the next step.
    void MovePosition(const Vector3& world);
    void MoveRotation(const Quaternion& world);

    // A body at rest sleeps until a contact, a force, a joint or a velocity wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class physics_detail::Registry;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = kFreezeNone;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_{0, 0, 0};
    // Kept while the body is outside the world, handed to it when it joins.
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    physics_detail::BodyEntry* entry_ = nullptr;  // owned by the world while simulated
    size_t registryIndex_ = SIZE_MAX;             // where the registry lists it while enabled
};

}  // namespace lh
