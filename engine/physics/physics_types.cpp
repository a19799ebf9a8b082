/*
 * Registers the collider, rigid body and joint components with the registry, so that files can set
 * their fields by name. Plain members are bound through member pointers; state behind setters goes
 * through Property, which wraps a getter and setter pair, so a value read from a file takes the
 * same path as one set by code. Small structs used as field values are registered as records
 * beside the components that hold them. The joint's connected body is the one link to another
 * object and has a field class of its own, because its target is looked up only after reading.
 */
#include "engine/physics/physics_types.hpp"

#include <memory>

#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace lh {

namespace {

// The joint's connected body: a path to an object with a Rigidbody, set once the file is built.
template <class Owner>
class ConnectedBodyField final : public MemberField<Owner> {
  public:
    ConnectedBodyField() : MemberField<Owner>("connectedBody") {}
    // Null and an empty string both clear the link at once. Any other value that is not a string
    // is reported and leaves the joint as it was. A path is only queued here; the body is looked
    // up when the callback runs.
    void Read(Owner& owner, const Json& j, ReadContext& ctx) const override {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            owner.SetConnectedBody(nullptr);
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected a path, got " + DescribeJson(j));
            return;
        }
        Owner* joint = &owner;
        // The callback keeps a raw pointer to the joint, so the joint has to stay at the same
        // address until deferred references are resolved. It returns false for an object without a
        // Rigidbody, and the joint then keeps the connection it had.
        ctx.DeferReference(j.get<std::string>(), [joint](GameObject* go) {
            auto* body = go->GetComponent<Rigidbody>();
            if (!body) return false;
            joint->SetConnectedBody(body);
            return true;
        });
    }
    // Gives null both for a joint with no body and for a body whose path comes back empty, so Read
    // finds a plain "no connection" in either case.
    Json Write(const Owner& owner, const WriteContext& ctx) const override {
        Rigidbody* body = owner.connectedBody();
        if (!body) return nullptr;
        const std::string path = ctx.PathOf(&body->gameObject());
        return path.empty() ? Json(nullptr) : Json(path);
    }
    // The copy links to whatever the context maps the body to. The downcast is unchecked, so Map
    // has to return a Rigidbody or null for a Rigidbody passed in.
    void Copy(const Owner& from, Owner& to, const CopyContext& ctx) const override {
        Rigidbody* body = from.connectedBody();
        to.SetConnectedBody(body ? static_cast<Rigidbody*>(ctx.Map(static_cast<Component*>(body)))
                                 : nullptr);
    }
};

// isTrigger, center, friction and bounciness of every collider type.
template <class C>
void ColliderFields(const FieldList<C>& list, const ComponentRegistry& r) {
    // The owner and value types are spelled out because std::function parameters cannot be deduced
    // from lambdas. No common base is needed: a type fits if it has these four getters and four
    // setters.
    Property<C, bool>(
        list, r, "isTrigger", [](const C& c) { return c.isTrigger(); },
        [](C& c, const bool& v) { c.SetTrigger(v); });
    Property<C, Vector3>(
        list, r, "center", [](const C& c) { return c.center(); },
        [](C& c, const Vector3& v) { c.SetCenter(v); });
    Property<C, float>(
        list, r, "friction", [](const C& c) { return c.friction(); },
        [](C& c, const float& v) { c.SetFriction(v); });
    Property<C, float>(
        list, r, "bounciness", [](const C& c) { return c.bounciness(); },
        [](C& c, const float& v) { c.SetBounciness(v); });
}

// Each type is added first, and its fields are then appended to the list that Add returned. The
// shared collider fields come before the type's own.
void RegisterColliders(ComponentRegistry& r) {
    auto& box = r.Add<BoxCollider>("BoxCollider");
    ColliderFields(box, r);
    // Full edge lengths in local units: BuildShape halves them for Bullet, so a size of 2 at scale
    // 1 gives a half extent of 1.
    Property<BoxCollider, Vector3>(
        box, r, "size", [](const BoxCollider& c) { return c.size(); },
        [](BoxCollider& c, const Vector3& v) { c.SetSize(v); });

    auto& sphere = r.Add<SphereCollider>("SphereCollider");
    ColliderFields(sphere, r);
    // BuildShape multiplies this by the largest scale axis, since a sphere cannot be stretched:
    // radius 0.5 under scale (1, 3, 2) is simulated as 1.5.
    Property<SphereCollider, float>(
        sphere, r, "radius", [](const SphereCollider& c) { return c.radius(); },
        [](SphereCollider& c, const float& v) { c.SetRadius(v); });

    auto& capsule = r.Add<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule, r);
    Property<CapsuleCollider, float>(
        capsule, r, "radius", [](const CapsuleCollider& c) { return c.radius(); },
        [](CapsuleCollider& c, const float& v) { c.SetRadius(v); });
    // The whole height, round caps included: at scale 1, height 2 with radius 0.5 leaves a
    // cylinder of 1 between the caps.
    Property<CapsuleCollider, float>(
        capsule, r, "height", [](const CapsuleCollider& c) { return c.height(); },
        [](CapsuleCollider& c, const float& v) { c.SetHeight(v); });
    // The index of the long axis: 0 is x, 1 is y, 2 is z. BuildShape indexes the scale vector with
    // it, so it has to stay within 0 to 2.
    Property<CapsuleCollider, int>(
        capsule, r, "direction", [](const CapsuleCollider& c) { return c.direction(); },
        [](CapsuleCollider& c, const int& v) { c.SetDirection(v); });

    // Mesh colliders are filled from code (roads, terrain); files only place them.
    auto& mesh = r.Add<MeshCollider>("MeshCollider");
    ColliderFields(mesh, r);

    // These two records are the value types of the wheel's suspensionSpring and of its two
    // friction fields, and are registered ahead of the wheel that uses them.
    r.AddRecord<JointSpring>("JointSpring")
        .Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
    r.AddRecord<WheelFrictionCurve>("WheelFrictionCurve")
        .Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
    // The wheel does not go through ColliderFields, so it takes no isTrigger, friction or
    // bounciness from a file. These six fields are written straight into the members, with no
    // setter called.
    auto& wheel = r.Add<WheelCollider>("WheelCollider")
                      .Field("radius", &WheelCollider::radius)
                      .Field("suspensionDistance", &WheelCollider::suspensionDistance)
                      .Field("suspensionSpring", &WheelCollider::suspensionSpring)
                      .Field("mass", &WheelCollider::mass)
                      .Field("forwardFriction", &WheelCollider::forwardFriction)
                      .Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    Property<WheelCollider, Vector3>(
        wheel, r, "center", [](const WheelCollider& c) { return c.center(); },
        [](WheelCollider& c, const Vector3& v) { c.SetCenter(v); });
}

// Only settings are listed here. Velocities and the custom centre of mass have no field, so they
// are neither read from nor written to files.
void RegisterRigidbody(ComponentRegistry& r) {
    using B = Rigidbody;
    auto& body = r.Add<Rigidbody>("Rigidbody");
    Property<B, float>(
        body, r, "mass", [](const B& b) { return b.mass(); },
        [](B& b, const float& v) { b.SetMass(v); });
    Property<B, bool>(
        body, r, "isKinematic", [](const B& b) { return b.isKinematic(); },
        [](B& b, const bool& v) { b.SetKinematic(v); });
    Property<B, bool>(
        body, r, "useGravity", [](const B& b) { return b.useGravity(); },
        [](B& b, const bool& v) { b.SetUseGravity(v); });
    Property<B, float>(
        body, r, "drag", [](const B& b) { return b.drag(); },
        [](B& b, const float& v) { b.SetDrag(v); });
    Property<B, float>(
        body, r, "angularDrag", [](const B& b) { return b.angularDrag(); },
        [](B& b, const float& v) { b.SetAngularDrag(v); });
    // The freeze flags as their bit mask (RigidbodyConstraints).
    Property<B, int>(
        body, r, "constraints", [](const B& b) { return static_cast<int>(b.constraints()); },
        [](B& b, const int& v) { b.SetConstraints(static_cast<uint32_t>(v)); });
}

void RegisterJoint(ComponentRegistry& r) {
    using J = ConfigurableJoint;
    using M = ConfigurableJointMotion;
    // The spelling of the motions in files. The table is passed to the six motion fields below as
    // a const reference, so no call can move it away from the next one.
    const EnumNames<M> motions{{"Locked", M::Locked}, {"Limited", M::Limited}, {"Free", M::Free}};
    r.AddRecord<SoftJointLimit>("SoftJointLimit").Field("limit", &SoftJointLimit::limit);
    r.AddRecord<JointDrive>("JointDrive")
        .Field("positionSpring", &JointDrive::positionSpring)
        .Field("positionDamper", &JointDrive::positionDamper)
        .Field("maximumForce", &JointDrive::maximumForce);

    auto& joint = r.Add<ConfigurableJoint>("ConfigurableJoint");
    // Not a getter and setter pair, so it skips Property and is appended directly; the field list
    // takes ownership.
    Append(joint, std::unique_ptr<MemberField<J>>(new ConnectedBodyField<J>()));
    Property<J, Vector3>(
        joint, r, "anchor", [](const J& j) { return j.anchor(); },
        [](J& j, const Vector3& v) { j.SetAnchor(v); });
    Property<J, Vector3>(
        joint, r, "connectedAnchor", [](const J& j) { return j.connectedAnchor(); },
        [](J& j, const Vector3& v) { j.SetConnectedAnchor(v); });
    Property<J, Vector3>(
        joint, r, "axis", [](const J& j) { return j.axis(); },
        [](J& j, const Vector3& v) { j.SetAxis(v); });
    Property<J, Vector3>(
        joint, r, "secondaryAxis", [](const J& j) { return j.secondaryAxis(); },
        [](J& j, const Vector3& v) { j.SetSecondaryAxis(v); });
    Property<J, M>(
        joint, r, "xMotion", [](const J& j) { return j.xMotion(); },
        [](J& j, const M& m) { j.SetXMotion(m); }, motions);
    Property<J, M>(
        joint, r, "yMotion", [](const J& j) { return j.yMotion(); },
        [](J& j, const M& m) { j.SetYMotion(m); }, motions);
    Property<J, M>(
        joint, r, "zMotion", [](const J& j) { return j.zMotion(); },
        [](J& j, const M& m) { j.SetZMotion(m); }, motions);
    Property<J, M>(
        joint, r, "angularXMotion", [](const J& j) { return j.angularXMotion(); },
        [](J& j, const M& m) { j.SetAngularXMotion(m); }, motions);
    Property<J, M>(
        joint, r, "angularYMotion", [](const J& j) { return j.angularYMotion(); },
        [](J& j, const M& m) { j.SetAngularYMotion(m); }, motions);
    Property<J, M>(
        joint, r, "angularZMotion", [](const J& j) { return j.angularZMotion(); },
        [](J& j, const M& m) { j.SetAngularZMotion(m); }, motions);
    // The limits and drives below are read and set as whole records: the setter receives the
    // complete struct, not a single changed member.
    Property<J, SoftJointLimit>(
        joint, r, "linearLimit", [](const J& j) { return j.linearLimit(); },
        [](J& j, const SoftJointLimit& l) { j.SetLinearLimit(l); });
    Property<J, SoftJointLimit>(
        joint, r, "lowAngularXLimit", [](const J& j) { return j.lowAngularXLimit(); },
        [](J& j, const SoftJointLimit& l) { j.SetLowAngularXLimit(l); });
    Property<J, SoftJointLimit>(
        joint, r, "highAngularXLimit", [](const J& j) { return j.highAngularXLimit(); },
        [](J& j, const SoftJointLimit& l) { j.SetHighAngularXLimit(l); });
    Property<J, SoftJointLimit>(
        joint, r, "angularYLimit", [](const J& j) { return j.angularYLimit(); },
        [](J& j, const SoftJointLimit& l) { j.SetAngularYLimit(l); });
    Property<J, SoftJointLimit>(
        joint, r, "angularZLimit", [](const J& j) { return j.angularZLimit(); },
        [](J& j, const SoftJointLimit& l) { j.SetAngularZLimit(l); });
    Property<J, JointDrive>(
        joint, r, "angularXDrive", [](const J& j) { return j.angularXDrive(); },
        [](J& j, const JointDrive& d) { j.SetAngularXDrive(d); });
    Property<J, JointDrive>(
        joint, r, "angularYZDrive", [](const J& j) { return j.angularYZDrive(); },
        [](J& j, const JointDrive& d) { j.SetAngularYZDrive(d); });
    Property<J, bool>(
        joint, r, "enableCollision", [](const J& j) { return j.enableCollision(); },
        [](J& j, const bool& v) { j.SetEnableCollision(v); });
}

}  // namespace

// Each helper registers the records its own components need, so none of them relies on another for
// a record type.
void RegisterPhysicsTypes(ComponentRegistry& registry) {
    RegisterColliders(registry);
    RegisterRigidbody(registry);
    RegisterJoint(registry);
}

}  // namespace lh
