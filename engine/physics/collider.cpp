/*
 * Stores the shape and surface settings of the collider types and passes changes on to the
 * simulation. A setter brings its value into range where needed and stores it before calling
 * MarkShapeChanged, so the dirty flag never goes up ahead of the new value. Enabling adds the
 * collider to the registry, disabling parks it, and destruction removes it.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>

#include "engine/physics/internal/entries.hpp"
#include "engine/physics/internal/registry.hpp"
#include "engine/physics/mesh_collider.hpp"

namespace lh {

using physics_detail::Registry;

Collider::~Collider() { Registry::Get().Remove(this); }

void Collider::OnEnable() { Registry::Get().Add(this); }
void Collider::OnDisable() { Registry::Get().Park(this); }

void Collider::MarkShapeChanged() {
    // Without an entry there is nothing to flag, and the new value is just stored.
    if (entry_) entry_->shapeDirty = true;
    Registry::Get().Touch();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    MarkShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    MarkShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    MarkShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // A static collider has no owner, and a parked collider or body counts as out of the world.
    if (!entry_ || entry_->parked || !entry_->owner || entry_->owner->parked) return nullptr;
    return entry_->owner->rb;
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = glm::abs(size);
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::max(0.0f, height);
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // An axis of 5 becomes 2 (Z), and -1 becomes 0 (X).
    direction_ = std::clamp(axis, 0, 2);
    MarkShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkShapeChanged();
}

}  // namespace lh
