#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/collision.hpp"
#include "engine/physics/internal/entries.hpp"
#include "engine/physics/physics_world.hpp"

namespace lh {
class GameObject;
class Transform;
}  // namespace lh

namespace lh::physics_detail {

// Keeps pairs the collision matrix or the body rules exclude out of the narrow phase.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// A pair of colliders in touch during the last step (ids ordered low, high).
struct TouchPair {
    uint32_t a = 0, b = 0;
    bool operator==(const TouchPair&) const = default;
    bool operator<(const TouchPair& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// Answers the trigger pairs of two plain boxes (most of them: zones, loaders and the
// truck's own sensors) by a separating-axis test instead of Bullet's contact points, and
// keeps what touched for the contacts of the step; every other pair goes to Bullet.
class TriggerBoxDispatcher final : public btCollisionDispatcher {
  public:
    explicit TriggerBoxDispatcher(btCollisionConfiguration* config);
    // Emptied as a step begins; in the broad phase's pair order, stable from step to step.
    std::vector<TouchPair> boxTriggerTouches;

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
};

struct PendingEvent {
    enum class Type : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter } type;
    Ref<Collider> a;
    Ref<Collider> b;
    // For collisions, as heard by a; b hears the mirror image.
    Collision collision;
};

}  // namespace lh::physics_detail

namespace lh {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    static void PreTick(btDynamicsWorld* world, btScalar dt);

    // Scene -> simulation. Before a step, the step itself brings the bounds of what moved
    // into the broad phase; for queries between steps, Sync does.
    enum class Bounds : uint8_t { LeftToStep, Now };
    void Sync(Bounds bounds);
    void Resolve();
    bool ResolveToggles();  // false when more than switching on and off happened
    void ResolveOwner(physics_detail::ColliderEntry& c, uint64_t hierarchy);
    void AddToOwnerLists(physics_detail::ColliderEntry& c);
    void SettleMembers(physics_detail::BodyEntry& b);
    void SettleBody(physics_detail::BodyEntry& b);
    void SettleOwnObject(physics_detail::ColliderEntry& c);
    void BindJoints();
    void CollectUnder(const Transform& t);
    void CollectMembers(const Transform& t, const physics_detail::BodyEntry& b);
    bool StructureChanged();
    void CreateBody(Rigidbody* rb);
    void DestroyBody(physics_detail::BodyEntry* e);
    void CreateCollider(Collider* c);
    void DestroyCollider(physics_detail::ColliderEntry* e);
    void BuildShape(physics_detail::ColliderEntry& e);
    void PlaceOwnObject(physics_detail::ColliderEntry& e);
    void RebuildCompound(physics_detail::BodyEntry& b);
    void Rejoin(physics_detail::BodyEntry& b);  // back from parking, compound unchanged
    void ApplyBodySettings(physics_detail::BodyEntry& b);
    void SyncBodyFromTransform(physics_detail::BodyEntry& b);
    void SyncChildren(physics_detail::BodyEntry& b);
    void PlaceAttachedTriggers(physics_detail::BodyEntry& b, Bounds bounds = Bounds::Now);
    void SyncStatic(physics_detail::ColliderEntry& e);
    void SyncJoints();
    void BuildJoint(physics_detail::JointEntry& j);
    void ApplyJointParams(physics_detail::JointEntry& j);
    void RemoveJointsOf(physics_detail::BodyEntry* b);

    // Simulation -> scene.
    void WriteBack();
    void GatherContacts();
    void Dispatch();
    void StepWheels(float dt);

    physics_detail::BodyEntry* BodyOf(const Rigidbody* rb) const;
    physics_detail::ColliderEntry* EntryById(uint32_t id) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<physics_detail::TriggerBoxDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    physics_detail::PairFilter filter;

    std::vector<std::unique_ptr<physics_detail::BodyEntry>> bodies;  // join order
    std::vector<std::unique_ptr<physics_detail::ColliderEntry>> colliders;
    std::vector<std::unique_ptr<physics_detail::JointEntry>> joints;
    std::unordered_map<const GameObject*, physics_detail::BodyEntry*> bodyByObject;
    std::unordered_map<uint32_t, physics_detail::ColliderEntry*> colliderById;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredMeshes;
    uint64_t seenVersion = 0;
    uint64_t seenStructure = 0;
    uint64_t seenHierarchy = ~0ull;  // Transform::hierarchyVersion() when chains were last good
    uint64_t changesSeen = 0;        // the transforms' change epoch begun at the last sync
    uint64_t changedSince = 0;       // the one before: what the running sync looks for
    uint32_t nextId = 1;
    uint64_t bodiesVersion = 1;  // counts bodies made and destroyed
    int64_t steps = 0;
    int64_t optimizeAtStep = 0;  // 0: no broad-phase rebuild pending
    size_t staticsSinceOptimize = 0;
    float lastDt = 0.02f;
    bool live = false;  // false for a refused second world

    std::vector<physics_detail::TouchPair> triggerPairs, triggerPairsNext;
    std::vector<physics_detail::TouchPair> triggerPairsSeen;  // last step's, in manifold order
    std::vector<physics_detail::TouchPair> collisionPairs, collisionPairsNext;
    std::vector<physics_detail::PendingEvent> events;
    // Scratch of a resolve of switched components, reused.
    std::vector<physics_detail::ColliderEntry*> touchedColliders, members;
};

}  // namespace lh
