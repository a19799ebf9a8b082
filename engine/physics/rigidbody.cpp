/*
 * Connects the Rigidbody component to its Bullet body. Settings such as mass, drag and constraints
 * are stored in fields and only mark the entry for a rebuild, while velocities and forces go
 * straight to Bullet. The getters for motion and pose read the live body when there is one and
 * otherwise fall back to the stored fields or the transform. MovePosition and MoveRotation leave a
 * target in the entry instead of moving the body at once.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/physics/internal/entries.hpp"
#include "engine/physics/internal/registry.hpp"

namespace lh {

using physics_detail::FromBt;
using physics_detail::Registry;
using physics_detail::ToBt;

namespace {
// Null means the component has no entry, is parked or has no Bullet body yet. Callers must handle
// that case.
btRigidBody* Live(physics_detail::BodyEntry* e) {
    return e && !e->parked && e->body ? e->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() { Registry::Get().Remove(this); }

void Rigidbody::OnEnable() { Registry::Get().Add(this); }

void Rigidbody::OnDisable() {
    // Keep the motion so that a body enabled again carries on.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    // Parking comes last: for a parked entry velocity() and angularVelocity() return the stored
    // fields, so reading them afterwards would miss the simulated motion.
    Registry::Get().Park(this);
}

namespace {
// Changes nothing in Bullet itself, so a setter's new value is not in the body when the setter
// returns. Touch runs even without an entry.
void Rebuild(physics_detail::BodyEntry* e) {
    if (e) e->compoundDirty = true;
    Registry::Get().Touch();
}
}  // namespace

void Rigidbody::SetMass(float kg) {
    // Bullet treats zero mass as a static body, so zero and negative input become 1e-6 kg.
    mass_ = std::max(1e-6f, kg);
    Rebuild(entry_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Rebuild(entry_);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Rebuild(entry_);
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    Rebuild(entry_);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    Rebuild(entry_);
}

void Rigidbody::SetConstraints(uint32_t flags) {
    constraints_ = flags;
    Rebuild(entry_);
}

Vector3 Rigidbody::centerOfMass() const {
    // The centroid in the entry is used only while the body is simulated and no custom centre is
    // set.
    if (customCenterOfMass_ || !entry_ || entry_->parked) return centerOfMass_;
    return entry_->com;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    Rebuild(entry_);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    Rebuild(entry_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (auto* b = Live(entry_)) return FromBt(b->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::velocity() const {
    if (auto* b = Live(entry_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (auto* b = Live(entry_); b && !isKinematic_) {
        b->setLinearVelocity(ToBt(v));
        // A zero velocity does not wake a sleeping body.
        if (glm::dot(v, v) > 0) b->activate();
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (auto* b = Live(entry_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (auto* b = Live(entry_); b && !isKinematic_) {
        b->setAngularVelocity(ToBt(w));
        if (glm::dot(w, w) > 0) b->activate();
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (auto* b = Live(entry_)) {
        // Bullet expects the offset from the centre of mass. With no linear velocity and a spin of
        // (0, 2, 0), a point 3 m along X moves at (0, 0, -6).
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    }
    return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    auto* b = Live(entry_);
    // Forces on a kinematic or unsimulated body are dropped, not kept for later.
    if (!b || isKinematic_) return;
    b->activate();
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: 3 m/s² on 4 kg becomes 12 N.
            b->applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(ToBt(force * mass_));
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    auto* b = Live(entry_);
    if (!b || isKinematic_) return;
    b->activate();
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass ignored: scale by the inertia so that the change is the one asked for.
            const btVector3 local = b->getWorldTransform().getBasis().transpose() * ToBt(torque);
            const btVector3 inv = b->getInvInertiaDiagLocal();
            // Dividing by the inverse inertia cancels Bullet's later multiplication: 3 rad/s² with
            // an inverse of 0.5 gives a torque of 6. An inverse of 0 means the axis cannot turn,
            // so it gets 0 and no division by zero. This works per axis only in the body's local
            // frame, hence the rotations before and after.
            const btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0,
                                   inv.y() > 0 ? local.y() / inv.y() : 0,
                                   inv.z() > 0 ? local.z() / inv.z() : 0);
            const btVector3 world = b->getWorldTransform().getBasis() * scaled;
            if (mode == ForceMode::Acceleration) {
                b->applyTorque(world);
            } else {
                b->applyTorqueImpulse(world);
            }
            break;
        }
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
    auto* b = Live(entry_);
    if (!b || isKinematic_) return;
    b->activate();
    // The offset is in world axes from the centre of mass; a force off that centre also turns the
    // body. The mass-ignoring modes below cancel only the mass, so the spin still depends on the
    // inertia.
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(ToBt(force * mass_), rel);
            break;
    }
}

Vector3 Rigidbody::position() const {
    if (auto* b = Live(entry_)) {
        const btTransform& t = b->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated local centre is taken off to get
        // the object's origin. With com (0, 1, 0), no rotation and Bullet at (0, 5, 0), the result
        // is (0, 4, 0).
        return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * entry_->com;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (auto* b = Live(entry_)) return FromBt(b->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& world) {
    if (!entry_ || entry_->parked) {
        transform().SetPosition(world);
        return;
    }
    // The first move call fills the other half of the target from the current pose, so moving
    // alone keeps the rotation. A later MoveRotation finds the flag set and leaves this position
    // alone.
    if (!entry_->hasMoveTarget) entry_->moveRotation = rotation();
    entry_->hasMoveTarget = true;
    entry_->movePosition = world;
}

void Rigidbody::MoveRotation(const Quaternion& world) {
    if (!entry_ || entry_->parked) {
        transform().SetRotation(world);
        return;
    }
    if (!entry_->hasMoveTarget) entry_->movePosition = position();
    entry_->hasMoveTarget = true;
    entry_->moveRotation = glm::normalize(world);
}

void Rigidbody::Sleep() {
    if (auto* b = Live(entry_); b && !isKinematic_) {
        // Without this the old motion would still be in the body when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // The true forces activation, since Bullet otherwise ignores the call for kinematic bodies.
    if (auto* b = Live(entry_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (auto* b = Live(entry_)) return !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
    return false;
}

}  // namespace lh
