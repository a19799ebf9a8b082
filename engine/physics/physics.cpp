/*
 * Answers raycasts and sphere overlaps against the Bullet world, and owns the gravity and the
 * layer table. A query first syncs the scene into the world, then runs a Bullet callback that
 * filters twice: QuerySees accepts or rejects a whole object, and ChildCollider finds the collider
 * that was hit and, for a body with several, checks its own layer. Settings live in static state,
 * so they can change with no world present; when there is one, the gravity and layer setters also
 * update it directly.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/internal/exact_box_ray.hpp"
#include "engine/physics/internal/layer_matrix.hpp"
#include "engine/physics/internal/registry.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace lh {

using namespace physics_detail;

namespace {
Vector3 gGravity{0, -9.81f, 0};
}  // namespace

namespace {
// The project's collision matrix: everything meets everything, but traffic.
void SetDefaultMatrix(uint32_t* masks) {
    // The table must stay symmetric: a layer named here keeps its traffic bit below, and traffic's
    // own row holds exactly these layers. Traffic is not among them, so it does not meet itself.
    constexpr uint32_t kTrafficMeets =
        (1u << Layers::kDefault) | (1u << Layers::kUpgrade) | (1u << Layers::kVehicle);
    for (int i = 0; i < Layers::kCount; ++i) {
        masks[i] = kTrafficMeets & (1u << i) ? kAllLayers : kAllLayers & ~(1u << Layers::kTraffic);
    }
    // Comes after the loop, which has also written a general value into this row.
    masks[Layers::kTraffic] = kTrafficMeets;
}
}  // namespace

uint32_t* physics_detail::LayerMasks() {
    static uint32_t masks[32];
    // The initialiser of a local static runs once, on the first call, so the table is filled
    // before anyone can read it, even during static initialisation. Later edits through the
    // returned pointer persist.
    static const bool set = (SetDefaultMatrix(masks), true);
    (void)set;
    return masks;
}

bool Physics::queriesHitTriggers = true;

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
    uint32_t* m = LayerMasks();
    if (ignore) {
        // Both rows are changed because LayersCollide reads only the row of its first argument.
        // For layers 3 and 5, row 3 loses bit 5 and row 5 loses bit 3.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Pairs already found by the broad phase are filtered again when the world resolves.
    Registry::Get().Touch();
    // Touch alone waits for the next sync. This loop also drops the contact data Bullet has cached
    // for the pairs of each object now in the broad phase; a null handle means the object is not
    // in it.
    if (PhysicsWorld* w = PhysicsWorld::Instance()) {
        auto& impl = *w->impl_;
        for (auto& b2 : impl.bodies) {
            if (b2->body->getBroadphaseHandle()) {
                impl.world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                    b2->body->getBroadphaseHandle(), impl.dispatcher.get());
            }
        }
        for (auto& c : impl.colliders) {
            if (c->objectInWorld && c->object->getBroadphaseHandle()) {
                impl.world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                    c->object->getBroadphaseHandle(), impl.dispatcher.get());
            }
        }
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Needed before LayersCollide, which wraps its arguments to 0..31 and would answer for layer 0
    // when asked about 32. An unknown layer is reported as not ignored.
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    return !LayersCollide(a, b);
}

void Physics::ResetLayerCollisions() {
    SetDefaultMatrix(LayerMasks());
    Registry::Get().Touch();
}

Vector3 Physics::gravity() { return gGravity; }

void Physics::SetGravity(const Vector3& g) {
    // Stored even with no world, so gravity() returns it either way.
    gGravity = g;
    if (PhysicsWorld* w = PhysicsWorld::Instance()) {
        w->impl_->world->setGravity(ToBt(g));
        // Bullet's world call passes gravity on to active bodies only, so sleeping ones that use
        // gravity are set here. An entry whose Rigidbody is gone has a null rb.
        for (auto& b : w->impl_->bodies) {
            if (b->rb && b->rb->useGravity()) b->body->setGravity(ToBt(g));
        }
    }
}

namespace {

// UseGlobal reads the flag when the query starts, so changing it affects later queries only.
bool TriggersSeen(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Whether a query with this mask sees the object at all (by its layers and trigger flag).
bool QuerySees(const btCollisionObject* o, uint32_t mask, bool triggers) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return false;
    // A body passes if any bit of its layerMask is asked for; that is only a coarse test, as the
    // collider actually hit may be on another layer. ChildCollider settles that.
    if (tag->kind == ObjectTag::Kind::Body) return (tag->body->layerMask & mask) != 0;
    const ColliderEntry* c = tag->collider;
    // The entry may outlast its collider, as Registry::Remove only clears the pointer.
    if (!c->collider) return false;
    if (c->trigger && !triggers) return false;
    return (mask >> (c->layer & 31)) & 1u;
}

// Turns a hit into a collider, or null if it should not count. A body with three children and
// index 2 gives kids[2]; index -1 gives the only child of a single-child body, but null when there
// are several. An object of its own skips the mask test, which QuerySees has already made.
Collider* ChildCollider(const btCollisionObject* o, int child, uint32_t mask) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (tag->kind == ObjectTag::Kind::Collider) return tag->collider->collider;
    const auto& kids = tag->body->children;
    ColliderEntry* c = child >= 0 && child < static_cast<int>(kids.size()) ? kids[child]
                       : kids.size() == 1                                  ? kids[0]
                                                                           : nullptr;
    if (!c || !c->collider || !((mask >> (c->layer & 31)) & 1u)) return nullptr;
    return c->collider;
}

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& a, const btVector3& b, uint32_t m, bool t)
        : ClosestRayResultCallback(a, b), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                         triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex. For a mesh it
        // is a real triangle number, which ChildCollider ignores for an object of its own.
        const int c = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Returning the unchanged fraction keeps the ray at its current length, so a rejected
        // child does not hide what lies behind it.
        if (!ChildCollider(r.m_collisionObject, c, mask)) return m_closestHitFraction;
        // Stored together with the hit fields that the base class overwrites, so child and
        // m_collisionObject describe the same hit.
        child = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    uint32_t mask;
    bool triggers;
    int child = -1;
};

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(uint32_t m, bool t, std::vector<Collider*>& out)
        : mask(m), triggers(t), out(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                         triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are close but still apart; a positive distance means
        // there is no touch.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the probe's side is found by address
        // and the other side's index is used.
        const bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObject* o = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = probeIs0 ? i1 : i0;
        Collider* c = ChildCollider(o, index, mask);
        // One collider can yield several contact points, but is listed once.
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>& out;
    const btCollisionObject* probe = nullptr;
};

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before any return, so a miss leaves no values from an earlier query.
    hit = RaycastHit{};
    PhysicsWorld* w = PhysicsWorld::Instance();
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!w || !(len > 0) || !(maxDistance > 0)) return false;
    w->SyncTransforms();
    // An infinite ray would give an end point Bullet cannot compute with, so it is cut to a finite
    // length.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vector3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayQuery q(from, to, layerMask, TriggersSeen(triggers));
    physics_detail::RayTestExact(*w->impl_->world, from, to, q);
    if (!q.hasHit()) return false;
    hit.collider = ChildCollider(q.m_collisionObject, q.child, layerMask);
    if (!hit.collider) return false;
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.point = FromBt(q.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(q.m_hitNormalWorld));
    // The fraction is relative to the ray as cast. Direction (0, 0, 2) with maxDistance 40 is cast
    // 40 units along (0, 0, 1), so a fraction of 0.25 gives 10, whatever the length of direction.
    hit.distance = q.m_closestHitFraction * reach;
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* w = PhysicsWorld::Instance();
    // Radius 0 is allowed and acts as a point test, since the sphere below is never smaller than
    // 1e-4; negative and NaN radii find nothing.
    if (!w || !(radius >= 0)) return out;
    w->SyncTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and is never added to the world; contactTest only needs its
    // shape and transform.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapQuery q(layerMask, TriggersSeen(triggers), out);
    // Must be set before contactTest, as addSingleResult compares against it to tell the two sides
    // apart.
    q.probe = &probe;
    w->impl_->world->contactTest(&probe, q);
    return out;
}

}  // namespace lh
