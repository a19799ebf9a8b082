#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
class Registry;
}  // namespace physics_detail

// A shape on an object. Colliders on an object with a Rigidbody, or under one in the object
// tree (the nearest body upwards wins), move with that body as one compound shape; a collider
// with no body above it is static. A trigger collider does not collide: it reports the
// colliders that overlap it through OnTriggerEnter / Stay / Exit. Enabling or disabling the
// component or its object adds it to or takes it out of the world (pairs it was in end
// without an Exit, as when it is destroyed).
//
// Sizes are in the object's local units and follow its world scale.
class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The shape's centre in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Surface friction (Coulomb coefficient) and bounciness (0..1), combined by average.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or null when it is static (or not in the world).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Subclasses call this when their shape changed.
    void MarkShapeChanged();

  private:
    friend class PhysicsWorld;
    friend class physics_detail::Registry;

    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    float friction_ = 0.6f;
    float bounciness_ = 0;
    physics_detail::ColliderEntry* entry_ = nullptr;  // owned by the world while simulated
    size_t registryIndex_ = SIZE_MAX;                 // where the registry lists it while enabled
};

// A box of `size` around `center`.
class BoxCollider : public Collider {
  public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

  private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  private:
    float radius_ = 0.5f;
};

// A capsule along one local axis: direction 0 = X, 1 = Y, 2 = Z. `height` is the full length
// including both caps; a height under twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace lh
