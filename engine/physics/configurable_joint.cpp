/*
 * Holds a joint's settings and marks how far the simulation has to follow a change. Setters store
 * the value first, then raise a flag on the entry if there is one: MarkChanged sets paramsDirty
 * for the lighter changes, while MarkRebuild sets rebuild and also touches the registry. The rest
 * pose comes from the poses at the moment of enabling or of changing the connected body.
 */
#include "engine/physics/configurable_joint.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/internal/entries.hpp"
#include "engine/physics/internal/registry.hpp"
#include "engine/physics/rigidbody.hpp"

namespace lh {

using physics_detail::Registry;

ConfigurableJoint::~ConfigurableJoint() { Registry::Get().Remove(this); }

void ConfigurableJoint::OnEnable() {
    // Captured on each enable, before the registry gets the joint, so the current poses become the
    // rest pose.
    CaptureRestPose();
    Registry::Get().Add(this);
}

void ConfigurableJoint::OnDisable() { Registry::Get().Remove(this); }

void ConfigurableJoint::CaptureRestPose() {
    const Quaternion own = transform().rotation();
    if (Rigidbody* other = connectedBody_.Get()) {
        // The other body's rotation as seen from this one: with 30 degrees here and 50 there about
        // the same axis, it stores 20.
        restRelative_ = glm::normalize(glm::inverse(own) * other->transform().rotation());
    } else {
        restRelative_ = glm::inverse(own);  // relative to the world frame
        worldAnchorAtRest_ = transform().TransformPoint(anchor_);
    }
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Has to follow the assignment, since the capture reads connectedBody_ to choose between body
    // and world.
    CaptureRestPose();
    MarkRebuild();
}

void ConfigurableJoint::MarkChanged() {
    if (entry_) entry_->paramsDirty = true;
}

void ConfigurableJoint::MarkRebuild() {
    if (entry_) entry_->rebuild = true;
    Registry::Get().Touch();
}

void ConfigurableJoint::SetAnchor(const Vector3& local) {
    anchor_ = local;
    MarkRebuild();
}

void ConfigurableJoint::SetConnectedAnchor(const Vector3& local) {
    connectedAnchor_ = local;
    MarkRebuild();
}

void ConfigurableJoint::SetAxis(const Vector3& local) {
    axis_ = local;
    MarkRebuild();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& local) {
    secondaryAxis_ = local;
    MarkRebuild();
}

void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion m) {
    // Setting the same motion again must not cost a rebuild.
    if (motion_[axis] == m) return;
    motion_[axis] = m;
    // The rotation order of the constraint depends on which angular axes are free.
    if (axis >= 3) {
        MarkRebuild();
    } else {
        MarkChanged();
    }
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
    linearLimit_ = l;
    MarkChanged();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
    lowAngularXLimit_ = l;
    MarkChanged();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
    highAngularXLimit_ = l;
    MarkChanged();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
    angularYLimit_ = l;
    // The Y and Z limits ask for a rebuild, unlike the X limits above.
    MarkRebuild();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
    angularZLimit_ = l;
    MarkRebuild();
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
    angularXDrive_ = d;
    MarkChanged();
}
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
    angularYZDrive_ = d;
    MarkChanged();
}
void ConfigurableJoint::SetEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    MarkRebuild();
}

}  // namespace lh
