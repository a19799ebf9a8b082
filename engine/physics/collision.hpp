#pragma once
#include <array>
#include <span>

#include "engine/core/math.hpp"

namespace lh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, in world space. The normal points from the other collider towards
// this one's side of the contact (the way this object is pushed).
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a component hears in OnCollisionEnter: the other side and how hard the two met. The
// pointers are valid during the callback only; keep a Ref if you need one later.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, null for a static collider
    Transform* transform = nullptr;    // the other collider's transform
    // The other side's velocity minus this side's, at the contact, taken before the solver
    // resolved the hit (m/s). A ball falling at 5 m/s onto the ground hears (0, 5, 0).
    Vector3 relativeVelocity{0, 0, 0};
    // Total impulse the solver applied in the first step of the contact (N s).
    Vector3 impulse{0, 0, 0};

    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contactPoints{};

    std::span<const ContactPoint> contacts() const {
        return {contactPoints.data(), static_cast<size_t>(contactCount)};
    }
    const ContactPoint& GetContact(int index) const { return contactPoints.at(index); }
};

}  // namespace lh
