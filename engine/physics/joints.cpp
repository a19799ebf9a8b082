// Configurable joints on Bullet's 6-dof spring constraint.
#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace lh {

using namespace physics_detail;

namespace {

// Slightly under π/2 (about 1.5708), which leaves a margin before the angle decomposition
// degenerates.
constexpr float kMaxMiddleAngle = 1.55f;  // the middle axis of the rotation order stays in ±π/2

// Gives an axis's freedom in degrees, only for comparing axes. Locked counts as 0 and free as a
// huge number, so a free axis loses to a locked or normally limited one.
float Range(ConfigurableJointMotion m, float degrees) {
    switch (m) {
        case ConfigurableJointMotion::Locked:
            return 0;
        case ConfigurableJointMotion::Limited:
            return degrees;
        case ConfigurableJointMotion::Free:
            return 1e9f;
    }
    return 0;
}

// The joint's frame in its object's space: X along axis, Y along the secondary axis.
Quaternion JointBasis(const Vector3& axis, const Vector3& secondary) {
    Vector3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(1, 0, 0);
    // Removes the part of secondary that lies along x. With axis and secondary both (0, 1, 0)
    // nothing is left, so the fallback picks (0, 0, 1), as x.y is not below 0.9, and z becomes (1,
    // 0, 0).
    Vector3 y = secondary - x * glm::dot(secondary, x);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    // The fallback axis need not be perpendicular to x, so it is projected again; otherwise the
    // matrix would not be a pure rotation and quat_cast would give a wrong result.
    y = glm::normalize(y - x * glm::dot(y, x));
    const Vector3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace

// Replaces the constraint as a whole. The old one leaves the world before it is freed, because
// Bullet holds a raw pointer to it, and an early return below leaves the joint without a
// constraint.
void PhysicsWorld::Impl::BuildJoint(JointEntry& j) {
    if (j.constraint) {
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.rebuild = false;
    ConfigurableJoint& cj = *j.joint;
    if (!j.a) {
        Log::Error("the joint on \"" + cj.gameObject().name + "\" has no rigid body beside it");
        return;
    }
    // Going on would pin the joint to the fixed body, as if it had no connected body at all.
    if (cj.connectedBody() && !j.b) return;  // the connected body is not simulated (yet)
    const Quaternion basis = JointBasis(cj.axis_, cj.secondaryAxis_);
    // Bullet measures body frames from the centre of mass. With scale 2, anchor x 1 and com x 0.5,
    // the frame sits at x 1.5.
    const btTransform frameA = ToBt(j.a->scale * cj.anchor_ - j.a->com, basis);
    btTransform frameB;
    btRigidBody* other = nullptr;
    if (j.b) {
        frameB = ToBt(j.b->scale * cj.connectedAnchor_ - j.b->com,
                      glm::inverse(cj.restRelative_) * basis);
        other = j.b->body.get();
    } else {
        // With no connected body the joint hangs on Bullet's shared immovable body, so its anchor
        // is given in world space.
        frameB = ToBt(cj.worldAnchorAtRest_, glm::inverse(cj.restRelative_) * basis);
        other = &btTypedConstraint::getFixedBody();
    }
    // The most restricted angular axis goes in the middle of the rotation order, whose
    // decomposition only holds within ±π/2 there.
    const float ranges[3] = {
        Range(cj.motion_[3], cj.highAngularXLimit_.limit - cj.lowAngularXLimit_.limit),
        Range(cj.motion_[4], 2 * cj.angularYLimit_.limit),
        Range(cj.motion_[5], 2 * cj.angularZLimit_.limit)};
    // Equal ranges go to the first axis: with all three locked or all three free, X takes the
    // middle. With X free, Y ±30 and Z ±10 the ranges are 1e9, 60 and 20, so Z is the middle and
    // the order is RO_XZY.
    const int middle = static_cast<int>(std::min_element(ranges, ranges + 3) - ranges);
    const RotateOrder order = middle == 0 ? RO_YXZ : middle == 1 ? RO_XYZ : RO_XZY;
    j.middleAxis = middle;
    j.constraint =
        std::make_unique<btGeneric6DofSpring2Constraint>(*j.a->body, *other, frameA, frameB, order);
    // Limits and springs are set before the world gets the constraint, so no step solves it with
    // default values. It reads middleAxis, which must be set by now.
    ApplyJointParams(j);
    // Bullet's second argument disables collisions between the linked bodies, hence the negation.
    world->addConstraint(j.constraint.get(), !cj.enableCollision_);
    j.a->body->activate(true);
    if (j.b) j.b->body->activate(true);
}

// Copies limits and drives into the existing constraint. The rotation order stays as BuildJoint
// chose it, so middleAxis still holds even if the motions have changed since. With no constraint
// the flag can be cleared, because a later BuildJoint applies everything again.
void PhysicsWorld::Impl::ApplyJointParams(JointEntry& j) {
    j.paramsDirty = false;
    if (!j.constraint || !j.joint) return;
    ConfigurableJoint& cj = *j.joint;
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    for (int i = 0; i < 3; ++i) {
        switch (cj.motion_[i]) {
            case ConfigurableJointMotion::Locked:
                c.setLimit(i, 0, 0);
                break;
            case ConfigurableJointMotion::Limited:
                c.setLimit(i, -cj.linearLimit_.limit, cj.linearLimit_.limit);
                break;
            case ConfigurableJointMotion::Free:
                // A lower limit above the upper one is how Bullet marks an axis as free.
                c.setLimit(i, 1, -1);
                break;
        }
    }
    const float lows[3] = {cj.lowAngularXLimit_.limit, -cj.angularYLimit_.limit,
                           -cj.angularZLimit_.limit};
    const float highs[3] = {cj.highAngularXLimit_.limit, cj.angularYLimit_.limit,
                            cj.angularZLimit_.limit};
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(lows[i], highs[i]) * kDegToRad;
        float hi = std::max(lows[i], highs[i]) * kDegToRad;
        ConfigurableJointMotion m = cj.motion_[3 + i];
        // The middle axis cannot turn freely: free becomes ±1.55 rad, and a limit of ±120 degrees
        // (±2.094 rad) is cut to the same range.
        if (i == j.middleAxis) {
            if (m == ConfigurableJointMotion::Free) {
                m = ConfigurableJointMotion::Limited;
                lo = -kMaxMiddleAngle;
                hi = kMaxMiddleAngle;
            }
            lo = std::max(lo, -kMaxMiddleAngle);
            hi = std::min(hi, kMaxMiddleAngle);
        }
        switch (m) {
            case ConfigurableJointMotion::Locked:
                c.setLimit(3 + i, 0, 0);
                break;
            case ConfigurableJointMotion::Limited:
                c.setLimit(3 + i, lo, hi);
                break;
            case ConfigurableJointMotion::Free:
                c.setLimit(3 + i, 1, -1);
                break;
        }
        // Bullet's springs have no force cap; the game only uses the largest finite one.
        const JointDrive& d = i == 0 ? cj.angularXDrive_ : cj.angularYZDrive_;
        // Tests m after the change above, so a free middle axis can still be driven. A locked axis
        // gets no spring, as it has no room to move.
        const bool drive = m != ConfigurableJointMotion::Locked &&
                           (d.positionSpring > 0 || d.positionDamper > 0) && d.maximumForce > 0;
        c.enableSpring(3 + i, drive);
        if (drive) {
            c.setStiffness(3 + i, d.positionSpring);
            c.setDamping(3 + i, d.positionDamper);
            c.setEquilibriumPoint(3 + i, 0);
        }
    }
    // A sleeping body would not respond to new limits or drives until something else woke it.
    if (j.a) j.a->body->activate(true);
    if (j.b) j.b->body->activate(true);
}

void PhysicsWorld::Impl::SyncJoints() {
    for (auto& j : joints) {
        // The component is gone but its entry remains, so there are no settings left to read.
        if (!j->joint) continue;
        if (j->rebuild) {
            // BuildJoint applies the parameters itself, so a joint with both flags set needs only
            // this branch.
            BuildJoint(*j);
        } else if (j->paramsDirty) {
            ApplyJointParams(*j);
        }
    }
}

}  // namespace lh
