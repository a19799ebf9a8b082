#pragma once
#include <limits>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Rigidbody;
namespace physics_detail {
struct JointEntry;
class Registry;
}  // namespace physics_detail

enum class ConfigurableJointMotion { Locked, Limited, Free };

// A limit in degrees for angular axes, in metres for the linear one.
struct SoftJointLimit {
    float limit = 0;
};

// A spring pulling an axis back to its rest angle. Forces are capped at maximumForce.
struct JointDrive {
    float positionSpring = 0;  // N m per radian
    float positionDamper = 0;  // N m s per radian
    float maximumForce = std::numeric_limits<float>::max();
};

// Ties the body on this object to `connectedBody` (or to the world when that is null). The
// joint frame sits at `anchor` on this body with its X along `axis` and Y along
// `secondaryAxis`; on the other body it sits at `connectedAnchor` (its local space; no
// automatic anchor). The rest pose of the two bodies is the one they have, by their
// transforms, at the moment the connected body is set, so turning one body before connecting
// chooses the rest angle. Angular X turns about `axis`, between lowAngularXLimit and
// highAngularXLimit; Y and Z are symmetric limits. Drives act on axes that are not locked.
// The joint never breaks. Destroying or disabling the component frees the bodies.
class ConfigurableJoint : public Component {
  public:
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);

    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& local);
    const Vector3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& localOnConnected);
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& local);
    const Vector3& secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vector3& local);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    // Metres, for linear axes set to Limited.
    const SoftJointLimit& linearLimit() const { return linearLimit_; }
    void SetLinearLimit(const SoftJointLimit& l);
    const SoftJointLimit& lowAngularXLimit() const { return lowAngularXLimit_; }
    void SetLowAngularXLimit(const SoftJointLimit& l);
    const SoftJointLimit& highAngularXLimit() const { return highAngularXLimit_; }
    void SetHighAngularXLimit(const SoftJointLimit& l);
    const SoftJointLimit& angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(const SoftJointLimit& l);
    const SoftJointLimit& angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(const SoftJointLimit& l);

    const JointDrive& angularXDrive() const { return angularXDrive_; }
    void SetAngularXDrive(const JointDrive& d);
    const JointDrive& angularYZDrive() const { return angularYZDrive_; }
    void SetAngularYZDrive(const JointDrive& d);

    // Whether the two joined bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class physics_detail::Registry;

    void SetMotion(int axis, ConfigurableJointMotion m);
    void MarkChanged();  // limits, drives: applied at the next step
    void MarkRebuild();  // bodies or frames: the constraint is made anew
    void CaptureRestPose();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0, 0, 0};
    Vector3 connectedAnchor_{0, 0, 0};
    Vector3 axis_{1, 0, 0};
    Vector3 secondaryAxis_{0, 1, 0};
    ConfigurableJointMotion motion_[6] = {
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit_{};
    SoftJointLimit lowAngularXLimit_{};
    SoftJointLimit highAngularXLimit_{};
    SoftJointLimit angularYLimit_{};
    SoftJointLimit angularZLimit_{};
    JointDrive angularXDrive_{};
    JointDrive angularYZDrive_{};
    bool enableCollision_ = false;
    // The connected body's rotation relative to ours at connection time (rest pose).
    Quaternion restRelative_ = Identity();
    Vector3 worldAnchorAtRest_{0, 0, 0};  // for a joint to the world
    physics_detail::JointEntry* entry_ = nullptr;
};

}  // namespace lh
