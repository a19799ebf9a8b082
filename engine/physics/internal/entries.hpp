#pragma once
// What the world keeps per simulated component. Entries live until the world's next sync
// after their component left; the component pointer is cleared the moment it leaves.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/physics/internal/convert.hpp"

namespace lh {
class Collider;
class Rigidbody;
class ConfigurableJoint;
class WheelCollider;
class Transform;
class GameObject;
}  // namespace lh

namespace lh::physics_detail {

struct BodyEntry;

// Tag stored as the user pointer of every collision object and shape we create.
struct ObjectTag {
    enum class Kind : uint8_t { Collider, Body } kind = Kind::Collider;
    struct ColliderEntry* collider = nullptr;  // Kind::Collider
    BodyEntry* body = nullptr;                 // the owner body (Kind::Body: itself)
};

struct ColliderEntry {
    uint32_t id = 0;
    Collider* collider = nullptr;  // null once the component left
    Ref<Collider> ref;
    WheelCollider* wheel = nullptr;
    bool mesh = false;
    // Disabled, not destroyed: out of the simulation, but keeps its shape and object for
    // when it is enabled again (pooled objects come and go without rebuilding).
    bool parked = false;
    BodyEntry* owner = nullptr;  // null for static
    int layer = 0;
    bool trigger = false;
    bool shapeDirty = true;
    std::vector<Transform*> chain;  // parents from the object up to the root, to notice moves
    // The bodies on the object and its parents, nearest first, parked ones too; with the
    // versions of the parents and of the body set they were found with.
    std::vector<BodyEntry*> bodiesUp;
    uint64_t chainHierarchy = ~0ull;
    uint64_t chainBodies = 0;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btVector3> meshVertices;  // kept for meshData
    std::vector<int> meshIndices;
    // Static colliders and triggers have their own object; solid body colliders are children
    // of the body's compound at childIndex.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    int childIndex = -1;
    Pose relative;  // to the owner's object, or the world for static colliders
    Vector3 centerScaled{0, 0, 0};
    Vector3 builtScale{0, 0, 0};  // the scale the shape was built with
    ObjectTag tag;
};

struct BodyEntry {
    uint32_t id = 0;
    Rigidbody* rb = nullptr;             // null once the component left
    const GameObject* object = nullptr;  // the body's object, the key of bodyByObject
    Ref<Rigidbody> ref;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool compoundDirty = true;
    bool kinematic = false;
    bool parked = false;                 // disabled, not destroyed; see ColliderEntry::parked
    std::vector<ColliderEntry*> solids;  // index = compound child index
    std::vector<ColliderEntry*> triggers;
    std::vector<ColliderEntry*> wheels;
    std::vector<ColliderEntry*> children;                  // by compound child index
    std::vector<ColliderEntry*> nextSolids, nextTriggers;  // scratch of the next resolve
    Vector3 com{0, 0, 0};                                  // centre of mass in the object's frame
    Vector3 scale{1, 1, 1};     // the object's world scale when the compound was built
    int depth = 0;              // in the object tree: parents are written back first
    uint64_t childrenSeen = 0;  // the transforms' change epoch begun when its children were
                                // last compared
    bool hasBodyAncestor = false;
    bool touched = false;  // looked at by the running resolve of switched components
    uint32_t layerMask = 0;
    // The object pose last written to (or read from) the transform, to notice teleports.
    Vector3 syncedPosition{0, 0, 0};
    Quaternion syncedRotation = Identity();
    bool hasMoveTarget = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation = Identity();
    // Velocities at the start of the step, before the solver.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCom{0, 0, 0};
    ObjectTag tag;
};

struct JointEntry {
    ConfigurableJoint* joint = nullptr;
    Ref<ConfigurableJoint> ref;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;  // null: the world
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    bool rebuild = true;
    bool paramsDirty = true;
    int middleAxis = 1;  // angular axis in the middle of the rotation order
};

}  // namespace lh::physics_detail
