/*
 * Keeps a Bullet world in step with the scene's physics components and writes simulated poses
 * back. A fixed step first syncs: component changes are resolved into body, collider and joint
 * entries, fully by Resolve or narrowly by ResolveToggles, and moved transforms are pushed into
 * Bullet. After wheels and Bullet have stepped, WriteBack updates the transforms before contacts
 * are gathered and dispatched. Components and entries point at each other, and Bullet objects lead
 * back to entries through their tags. Parked entries stay allocated but are kept out of the
 * simulation.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/internal/layer_matrix.hpp"
#include "engine/physics/internal/registry.hpp"
#include "engine/physics/internal/tree.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace lh {

using namespace physics_detail;

namespace {}  // namespace

// Bullet calls this ahead of its internal tick, with the Impl pointer given to
// setInternalTickCallback as user info. It drops the trigger touches of the previous tick and
// records velocities and centres, so that the values from before the solver can still be read
// after it.
void PhysicsWorld::Impl::PreTick(btDynamicsWorld* world, btScalar /*dt*/) {
    auto* impl = static_cast<Impl*>(world->getWorldUserInfo());
    impl->dispatcher->boxTriggerTouches.clear();
    for (auto& b : impl->bodies) {
        b->preLinear = b->body->getLinearVelocity();
        b->preAngular = b->body->getAngularVelocity();
        b->preCom = b->body->getCenterOfMassPosition();
    }
}

namespace {

// Per-child layer test inside compound bodies; shapes carry their entry's tag.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
    const auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
    // Unless both shapes lead to a collider there are no two layers to compare, and the pair
    // passes.
    if (!ta || !tb || !ta->collider || !tb->collider) return true;
    return LayersCollide(ta->collider->layer, tb->collider->layer);
}

// Bullet multiplies velocity by (1 - damping)^dt, so this damping yields a decay of exp(-drag *
// dt). Drag 0.5 gives about 0.393, which leaves about 61% of the speed after one second. Negative
// drag clamps to 0.
float DragToDamping(float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); }

// A null entry stands for a static collider, so it counts as not dynamic.
bool IsDynamic(const BodyEntry* b) { return b && !b->kinematic; }

}  // namespace

// Decides whether two objects with overlapping bounds become a pair at all; a pair refused here
// never reaches the narrow phase. The answer depends on owner, trigger state, kinematic state and
// layers, so an object has to leave and rejoin the world when one of these changes.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
    const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
    if (!t0 || !t1) return true;                         // not ours (queries)
    if (t0->body && t0->body == t1->body) return false;  // parts of one body
    // Only an object with a collider tag can be a trigger: a body's own object carries just its
    // solid shapes.
    const bool trigger0 = t0->kind == ObjectTag::Kind::Collider && t0->collider->trigger;
    const bool trigger1 = t1->kind == ObjectTag::Kind::Collider && t1->collider->trigger;
    if (trigger0 || trigger1) {
        if (!t0->body && !t1->body) return false;  // two static shapes never meet
    } else if (!IsDynamic(t0->body) && !IsDynamic(t1->body)) {
        return false;  // solid contacts need a dynamic body
    }
    // A body offers the union of its solids' layers, for example 0b1001 for layers 0 and 3. That
    // may let a pair through for the sake of one child; ChildPairAllowed then tests the children
    // one by one. Layers wrap at 32.
    const uint32_t l0 =
        t0->kind == ObjectTag::Kind::Body ? t0->body->layerMask : 1u << (t0->collider->layer & 31);
    const uint32_t l1 =
        t1->kind == ObjectTag::Kind::Body ? t1->body->layerMask : 1u << (t1->collider->layer & 31);
    return LayerSetsCollide(l0, l1);
}

// The world keeps raw pointers to the four objects made before it, so they have to be created
// first and outlive it.
PhysicsWorld::Impl::Impl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<TriggerBoxDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(ToBt(Physics::gravity()));
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // The last argument selects the callback before the tick rather than after it.
    world->setInternalTickCallback(&PreTick, this, true);
    // Static shapes only get new bounds when they move (SyncStatic), not every step.
    world->setForceUpdateAllAabbs(false);
    // This is a global of Bullet, not a setting of this world; the function behind it uses no
    // world state.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    // Traffic slides along the roads: with Bullet's default, every moving box leaves its
    // leaf of the broad phase each step and is tested again against both trees. Leaves
    // stretched ahead of the motion by half the box last several steps; the narrow phase
    // still decides every contact and overlap.
    broadphase->m_prediction = 1;
}

// Detaches in dependency order: constraints refer to bodies, so they go first, then collision
// objects, then bodies. Components may outlive the world, so each one still present gets its entry
// pointer cleared.
PhysicsWorld::Impl::~Impl() {
    if (live) {
        // Only the live world may empty these lists; a second, idle world being destroyed must
        // leave the live one's pending toggles alone.
        Registry::Get().toggledColliders.clear();
        Registry::Get().toggledBodies.clear();
    }
    for (auto& j : joints) {
        if (j->constraint) world->removeConstraint(j->constraint.get());
        if (j->joint) j->joint->entry_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->objectInWorld) world->removeCollisionObject(c->object.get());
        if (c->collider) c->collider->entry_ = nullptr;
    }
    for (auto& b : bodies) {
        world->removeRigidBody(b->body.get());
        if (b->rb) {
            // The last velocities go back to the component, where CreateBody picks them up if
            // another world is made later.
            b->rb->velocity_ = FromBt(b->body->getLinearVelocity());
            b->rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
            b->rb->entry_ = nullptr;
        }
    }
    // The entries own the constraints, objects and bodies that were just taken out, so they are
    // freed while the world still exists, and the world follows.
    joints.clear();
    colliders.clear();
    bodies.clear();
    world.reset();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    auto& reg = Registry::Get();
    // One world at a time is registered. A second one is built but never becomes live, so its sync
    // and step calls return at once.
    if (reg.world) {
        Log::Error("a physics world exists already; the new one stays empty");
        return;
    }
    reg.world = this;
    impl_->live = true;
    impl_->seenVersion = 0;
}

// Unregisters before the member impl_ is destroyed, so Instance no longer returns this world while
// its entries are being torn down.
PhysicsWorld::~PhysicsWorld() {
    auto& reg = Registry::Get();
    if (reg.world == this) reg.world = nullptr;
}

PhysicsWorld* PhysicsWorld::Instance() { return Registry::Get().world; }

// Parked entries are still in the list but take no part in the simulation, so they are not
// counted.
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                          [](const auto& b) { return !b->parked; }));
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                          [](const auto& c) { return !c->parked; }));
}
int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
// Counts pairs whose bounds overlap and that passed the filter; they need not be touching.
int PhysicsWorld::broadphasePairCount() const {
    return impl_->world->getPairCache()->getNumOverlappingPairs();
}

// Brings the simulation up to date between steps. Bounds::Now also refreshes the bounds of
// triggers carried by bodies, so that queries made right afterwards find them in place.
void PhysicsWorld::SyncTransforms() {
    if (impl_->live) impl_->Sync(Impl::Bounds::Now);
}

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!impl_->live || !(dt > 0)) return;
    Impl& w = *impl_;
    w.lastDt = dt;
    // The bounds of attached triggers are not refreshed here, as the step that follows takes care
    // of them.
    w.Sync(Impl::Bounds::LeftToStep);
    w.StepWheels(dt);
    // Zero substeps makes Bullet advance by exactly dt in one tick, with no time carried over to
    // the next call.
    w.world->stepSimulation(dt, 0, dt);
    ++w.steps;
    // Static shapes settle into the broad phase's fixed tree a couple of steps after they
    // join; rebuilding that tree once then keeps ray and pair tests cheap.
    if (w.optimizeAtStep && w.steps >= w.optimizeAtStep) {
        // PlaceOwnObject sets the due step three ahead: a static shape joining at step count 10
        // sets 13, reached after the third step. With 100 colliders this begins at the 50th static
        // placement since the last rebuild, and each later placement moves the date on.
        w.broadphase->optimize();
        w.optimizeAtStep = 0;
        w.staticsSinceOptimize = 0;
    }
    // Transforms are written first, so that whatever Dispatch calls sees the poses of this step.
    w.WriteBack();
    w.GatherContacts();
    w.Dispatch();
}

// Hashes the pose and velocities of every body that is not parked, in list order. The same bodies
// in another order give a different hash, and so does a difference in a single bit.
uint64_t PhysicsWorld::StateHash() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw floats
    auto mix = [&h](const btVector3& v) {
        for (int i = 0; i < 3; ++i) {
            uint32_t bits;
            const float f = v[i];
            std::memcpy(&bits, &f, sizeof bits);
            for (int k = 0; k < 4; ++k) {
                // Bytes are taken by shifting, low byte first, so the result does not depend on
                // the machine's byte order.
                h ^= (bits >> (8 * k)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    };
    for (const auto& b : impl_->bodies) {
        if (b->parked) continue;
        const btTransform& t = b->body->getWorldTransform();
        mix(t.getOrigin());
        const btQuaternion q = t.getRotation();
        mix(btVector3(q.x(), q.y(), q.z()));
        mix(b->body->getLinearVelocity());
        mix(b->body->getAngularVelocity());
    }
    return h;
}

// ---- scene -> simulation ----------------------------------------------------------------

BodyEntry* PhysicsWorld::Impl::BodyOf(const Rigidbody* rb) const {
    // Null for a missing, unregistered or parked body, so callers can treat all three as "no
    // body".
    return rb && rb->entry_ && !rb->entry_->parked ? rb->entry_ : nullptr;
}

// Ids come from a counter and are removed from the map with their entry, so a stale id gives null
// where a stale pointer would dangle.
ColliderEntry* PhysicsWorld::Impl::EntryById(uint32_t id) const {
    auto it = colliderById.find(id);
    return it == colliderById.end() ? nullptr : it->second;
}

// Structure comes before poses: the loops below rely on owners, member lists and shapes being
// settled. StructureChanged is also asked after a successful toggle pass, since layer changes are
// found only by looking.
void PhysicsWorld::Impl::Sync(Bounds bounds) {
    auto& reg = Registry::Get();
    if (reg.version != seenVersion && !ResolveToggles()) {
        Resolve();
    } else if (StructureChanged()) {
        Resolve();
    }
    // Transforms changed since the last sync carry a stamp of at least changedSince.
    changedSince = changesSeen;
    // Starting a new epoch here means that changes made from now on carry a stamp the next sync
    // will notice.
    changesSeen = Transform::BeginChangeEpoch();
    // Only colliders without a body are handled here; those on a body follow it through
    // SyncChildren and PlaceAttachedTriggers.
    for (auto& c : colliders) {
        if (c->collider && !c->owner && c->objectInWorld) SyncStatic(*c);
    }
    for (auto& b : bodies) {
        if (!b->rb || b->parked) continue;
        // The order matters: a moved child may dirty the compound, the rebuild may shift the
        // centre of mass, the body pose is set from that centre, and triggers are placed from the
        // body pose.
        SyncChildren(*b);
        if (b->compoundDirty) RebuildCompound(*b);
        SyncBodyFromTransform(*b);
        PlaceAttachedTriggers(*b, bounds);
    }
    SyncJoints();
}

// Looks for changes the registry version does not show: a collider that has gone, a new layer, or
// a different line of parents. True asks for a full Resolve.
bool PhysicsWorld::Impl::StructureChanged() {
    // Parent chains only need a look when some object changed its parent.
    const bool reparented = Transform::hierarchyVersion() != seenHierarchy;
    for (auto& c : colliders) {
        if (!c->collider) return true;
        if (c->parked) continue;  // looked at again when it comes back
        const GameObject& go = c->collider->gameObject();
        if (go.layer != c->layer) return true;
        if (!reparented) continue;
        const Transform* t = go.transform().parent();
        // The chain runs from the direct parent up to the root. A null t differs from the expected
        // parent, so a shortened line is caught before the step to the next parent.
        for (const Transform* expected : c->chain) {
            if (t != expected) return true;
            t = t->parent();
        }
        // The chain has ended but parents remain: the object now sits deeper than before.
        if (t) return true;
    }
    // Recorded only after every collider matched; on an early return Resolve records it instead.
    seenHierarchy = Transform::hierarchyVersion();
    return false;
}

// Makes the entry and its Bullet body at the object's current pose. The compound starts empty, and
// the solids are added in the resolve that called this.
void PhysicsWorld::Impl::CreateBody(Rigidbody* rb) {
    // Makes every collider's cached list of bodies above it out of date, so that the new body is
    // considered as an owner.
    ++bodiesVersion;
    auto e = std::make_unique<BodyEntry>();
    e->id = nextId++;
    e->rb = rb;
    e->ref = rb;
    e->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, e->compound.get());
    e->body = std::make_unique<btRigidBody>(info);
    e->tag.kind = ObjectTag::Kind::Body;
    e->tag.body = e.get();
    e->body->setUserPointer(&e->tag);
    e->kinematic = rb->isKinematic_;
    const Vector3 p = rb->transform().position();
    const Quaternion q = rb->transform().rotation();
    e->syncedPosition = p;
    e->syncedRotation = q;
    e->body->setWorldTransform(ToBt(p, q));
    e->body->setInterpolationWorldTransform(e->body->getWorldTransform());
    rb->entry_ = e.get();
    // Kept as the map key because the component may already be gone when DestroyBody has to erase
    // the entry.
    e->object = &rb->gameObject();
    bodyByObject[e->object] = e.get();
    bodies.push_back(std::move(e));
    BodyEntry& b = *bodies.back();
    ApplyBodySettings(b);
    // Set after ApplyBodySettings, which zeroes the velocities of a kinematic body.
    b.body->setLinearVelocity(ToBt(rb->velocity_));
    b.body->setAngularVelocity(ToBt(rb->angularVelocity_));
    world->addRigidBody(b.body.get());
}

// Takes out every constraint touching the body while both of its bodies still exist, and marks the
// joint so that BindJoints builds it again once its bodies are back.
void PhysicsWorld::Impl::RemoveJointsOf(BodyEntry* b) {
    for (auto& j : joints) {
        if ((j->a == b || j->b == b) && j->constraint) {
            world->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->rebuild = true;
        }
        if (j->a == b) j->a = nullptr;
        if (j->b == b) j->b = nullptr;
    }
}

// Raising bodiesVersion is essential: colliders cache raw pointers to body entries, and the new
// number makes ResolveOwner refill those caches before they are read. The entry itself is freed by
// the last statement.
void PhysicsWorld::Impl::DestroyBody(BodyEntry* e) {
    ++bodiesVersion;
    RemoveJointsOf(e);
    if (e->body->isInWorld()) world->removeRigidBody(e->body.get());
    for (auto& c : colliders) {
        if (c->owner == e) {
            c->owner = nullptr;
            c->tag.body = nullptr;
            c->shapeDirty = true;
        }
    }
    if (e->rb) e->rb->entry_ = nullptr;
    bodyByObject.erase(e->object);
    bodies.erase(
        std::find_if(bodies.begin(), bodies.end(), [e](const auto& p) { return p.get() == e; }));
}

// Raw pointers to the entry stay valid when the list grows or shifts, because the list holds
// unique_ptrs and only those move.
void PhysicsWorld::Impl::CreateCollider(Collider* c) {
    auto e = std::make_unique<ColliderEntry>();
    e->id = nextId++;
    e->collider = c;
    e->ref = c;
    e->wheel = dynamic_cast<WheelCollider*>(c);
    e->mesh = dynamic_cast<MeshCollider*>(c) != nullptr;
    e->tag.kind = ObjectTag::Kind::Collider;
    e->tag.collider = e.get();
    e->layer = -1;  // forces the first resolve to place it
    c->entry_ = e.get();
    colliderById[e->id] = e.get();
    colliders.push_back(std::move(e));
}

void PhysicsWorld::Impl::DestroyCollider(ColliderEntry* e) {
    if (e->objectInWorld) world->removeCollisionObject(e->object.get());
    // The owner's compound still points at the shape until it is rebuilt in this resolve.
    retiredShapes.push_back(std::move(e->shape));
    // The shape refers to the mesh data, so both are kept until the end of Resolve.
    retiredMeshes.push_back(std::move(e->meshData));
    if (e->owner) e->owner->compoundDirty = true;
    if (e->collider) e->collider->entry_ = nullptr;
    colliderById.erase(e->id);
    colliders.erase(std::find_if(colliders.begin(), colliders.end(),
                                 [e](const auto& p) { return p.get() == e; }));
}

// The full pass: drops and adds entries, finds owners, rebuilds what changed and binds joints.
// Versions are recorded at the start and pending toggles discarded, since everything is looked at
// anyway.
void PhysicsWorld::Impl::Resolve() {
    auto& reg = Registry::Get();
    seenVersion = reg.version;
    seenStructure = reg.structureVersion;
    seenHierarchy = Transform::hierarchyVersion();
    reg.toggledBodies.clear();
    reg.toggledColliders.clear();

    // Bodies and colliders that left go first, then the new ones join in registry order.
    for (size_t i = bodies.size(); i-- > 0;) {
        // Walking backwards keeps the remaining indices valid while entries are erased.
        if (!bodies[i]->rb) DestroyBody(bodies[i].get());
    }
    for (size_t i = colliders.size(); i-- > 0;) {
        if (!colliders[i]->collider) DestroyCollider(colliders[i].get());
    }
    // Parked bodies leave the simulation but keep everything for their return.
    for (auto& b : bodies) {
        if (b->parked && b->body->isInWorld()) {
            // Constraints go before the body they refer to leaves the world.
            RemoveJointsOf(b.get());
            world->removeRigidBody(b->body.get());
        }
    }
    for (Rigidbody* rb : reg.bodies) {
        if (!rb->entry_) CreateBody(rb);
    }
    for (Collider* c : reg.colliders) {
        if (!c->entry_) CreateCollider(c);
    }

    for (auto& b : bodies) {
        // Depth counts all parents, not just those with bodies. The search for an ancestor body
        // skips parked ones, since they do not move anything.
        b->depth = 0;
        b->hasBodyAncestor = false;
        for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) {
            ++b->depth;
            auto it = bodyByObject.find(&t->gameObject());
            if (it != bodyByObject.end() && !it->second->parked) b->hasBodyAncestor = true;
        }
    }
    // Parents before children, otherwise in join order; mostly sorted already, and
    // sorting in place allocates nothing.
    for (size_t i = 1; i < bodies.size(); ++i) {
        // The strict comparison keeps equal depths in their old order: depths 0, 2, 1 become 0, 1,
        // 2. WriteBack needs this order, because writing a parent's pose moves its children, which
        // then get their own.
        for (size_t j = i; j > 0 && bodies[j]->depth < bodies[j - 1]->depth; --j)
            std::swap(bodies[j], bodies[j - 1]);
    }

    const uint64_t hierarchy = Transform::hierarchyVersion();
    for (auto& c : colliders) {
        if (!c->parked) ResolveOwner(*c, hierarchy);
    }

    // Which colliders each body has; a change of membership rebuilds its compound.
    // One pass over the colliders; the lists are reused from resolve to resolve.
    // A parked body keeps its lists, so that it comes back without a rebuild.
    for (auto& b : bodies) {
        b->nextSolids.clear();
        b->nextTriggers.clear();
        if (!b->parked) b->wheels.clear();
    }
    for (auto& c : colliders) AddToOwnerLists(*c);
    for (auto& b : bodies) {
        // Membership is settled for all bodies before any body is rebuilt, as a rebuild reads the
        // finished list of solids.
        if (!b->parked) SettleMembers(*b);
    }
    for (auto& b : bodies) {
        if (!b->parked) SettleBody(*b);
    }
    // Static shapes and triggers have objects of their own.
    for (auto& c : colliders) SettleOwnObject(*c);
    // Joints.
    for (size_t i = joints.size(); i-- > 0;) {
        if (!joints[i]->joint) {
            if (joints[i]->constraint) world->removeConstraint(joints[i]->constraint.get());
            joints.erase(joints.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (ConfigurableJoint* j : reg.joints) {
        if (j->entry_) continue;
        auto e = std::make_unique<JointEntry>();
        e->joint = j;
        e->ref = j;
        j->entry_ = e.get();
        joints.push_back(std::move(e));
    }
    // By now the compounds have been rebuilt, so nothing refers to the shapes of destroyed
    // colliders.
    retiredShapes.clear();
    retiredMeshes.clear();
    BindJoints();
}

// Each collider goes to the nearest body up its tree that is not parked. The parents and
// the bodies among them are looked up again only after a change of parents or of the
// bodies there are: pooled traffic coming and going changes neither.
void PhysicsWorld::Impl::ResolveOwner(ColliderEntry& c, uint64_t hierarchy) {
    Collider& col = *c.collider;
    const GameObject& go = col.gameObject();
    if (c.chainHierarchy != hierarchy || c.chainBodies != bodiesVersion) {
        c.chain.clear();
        c.bodiesUp.clear();
        // A section of the map shows a hundred colliders at once: one allocation each.
        size_t depth = 0;
        for (const Transform* t = go.transform().parent(); t; t = t->parent()) ++depth;
        c.chain.reserve(depth);
        // Starts at the object itself, so a body on the same object comes first in bodiesUp, while
        // chain holds parents only. Parked bodies are listed too, which lets them come and go
        // without a new walk.
        for (const Transform* t = &go.transform(); t; t = t->parent()) {
            if (t != &go.transform()) c.chain.push_back(const_cast<Transform*>(t));
            auto it = bodyByObject.find(&t->gameObject());
            if (it != bodyByObject.end()) c.bodiesUp.push_back(it->second);
        }
        c.chainHierarchy = hierarchy;
        c.chainBodies = bodiesVersion;
    }
    BodyEntry* owner = nullptr;
    // The list runs from near to far: with a parked car inside a moving carrier, the car's
    // collider belongs to the carrier until the car comes back.
    for (BodyEntry* b : c.bodiesUp) {
        if (!b->parked) {
            owner = b;
            break;
        }
    }
    if (c.mesh && owner && !col.isTrigger()) {
        // Logged only when the owner is new or the shape is dirty, so later resolves do not repeat
        // it.
        if (c.owner != owner || c.shapeDirty) {
            Log::Error("the mesh collider on \"" + go.name +
                       "\" moves with a body; only static meshes are simulated");
        }
    }
    const bool trigger = col.isTrigger();
    // Compared against the old values before they are overwritten below. Both the body losing the
    // collider and the one gaining it need a new compound.
    if (owner != c.owner || trigger != c.trigger || go.layer != c.layer) {
        if (c.owner) c.owner->compoundDirty = true;
        if (owner) owner->compoundDirty = true;
        c.shapeDirty = true;
    }
    if (c.shapeDirty && owner) owner->compoundDirty = true;
    c.owner = owner;
    c.tag.body = owner;
    c.trigger = trigger;
    c.layer = go.layer;
}

// Sorts a collider into one list of its owner. A solid mesh on a body lands in none, so it takes
// no part in the compound.
void PhysicsWorld::Impl::AddToOwnerLists(ColliderEntry& c) {
    BodyEntry* b = c.owner;
    if (!b || b->parked || c.parked) return;
    if (c.wheel) {
        b->wheels.push_back(&c);
    } else if (c.trigger) {
        b->nextTriggers.push_back(&c);
    } else if (!c.mesh) {
        b->nextSolids.push_back(&c);
    }
}

// The comparison includes order, and both lists are filled in a steady order, so an unchanged body
// is not rebuilt. Swapping hands the old storage to the next pass.
void PhysicsWorld::Impl::SettleMembers(BodyEntry& b) {
    if (b.nextSolids != b.solids || b.nextTriggers != b.triggers) b.compoundDirty = true;
    b.solids.swap(b.nextSolids);
    b.triggers.swap(b.nextTriggers);
    if (b.kinematic != b.rb->isKinematic_) b.compoundDirty = true;
}

// A rebuild puts the body back into the world itself; Rejoin is for a body that returns with its
// compound still valid.
void PhysicsWorld::Impl::SettleBody(BodyEntry& b) {
    if (b.compoundDirty) {
        RebuildCompound(b);
    } else if (!b.body->isInWorld()) {
        Rejoin(b);
    }
}

void PhysicsWorld::Impl::SettleOwnObject(ColliderEntry& c) {
    if (c.parked) {
        if (c.objectInWorld) {
            world->removeCollisionObject(c.object.get());
            c.objectInWorld = false;
        }
        return;
    }
    // Solids on a body live inside its compound and wheels have no shape here, which leaves
    // colliders without a body and triggers to get their own object.
    const bool ownObject = !c.wheel && (!c.owner || c.trigger);
    if (!ownObject) {
        if (c.objectInWorld) {
            world->removeCollisionObject(c.object.get());
            c.objectInWorld = false;
        }
        // No shape is ever built for a wheel here, so the flag is cleared by hand; left set, it
        // would dirty the owner's compound at each resolve.
        if (c.wheel) c.shapeDirty = false;
        return;
    }
    if (c.shapeDirty || !c.objectInWorld) PlaceOwnObject(c);
}

// A parked body counts as none, so a joint is rebuilt when either end parks or returns, as well as
// when a rebuild was requested.
void PhysicsWorld::Impl::BindJoints() {
    for (auto& j : joints) {
        BodyEntry* a = BodyOf(j->joint->GetComponent<Rigidbody>());
        BodyEntry* b = BodyOf(j->joint->connectedBody());
        if (a != j->a || b != j->b) j->rebuild = true;
        j->a = a;
        j->b = b;
        if (j->rebuild) BuildJoint(*j);
    }
}

// Gathers everything whose owner or ancestry may change when a body at t comes or goes. Nested
// bodies are only marked, and the walk goes on below them.
void PhysicsWorld::Impl::CollectUnder(const Transform& t) {
    for (const auto& component : t.gameObject().components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get())) {
            if (c->entry_) touchedColliders.push_back(c->entry_);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
            if (rb->entry_) rb->entry_->touched = true;
        }
    }
    for (const Transform* child : t.children()) CollectUnder(*child);
}

void PhysicsWorld::Impl::CollectMembers(const Transform& t, const BodyEntry& b) {
    for (const auto& component : t.gameObject().components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->entry_) {
            // The walk also enters the trees of nested bodies, whose colliders have another owner
            // and are left out by this test.
            if (c->entry_->owner == &b) members.push_back(c->entry_);
        }
    }
    for (const Transform* child : t.children()) CollectMembers(*child, b);
}

// Components switched off or on again, with nothing made, destroyed, re-parented or
// changed: only those and what sits under a body that came or went are looked at. The
// order of the full resolve is kept (bodies in their order, colliders by id).
bool PhysicsWorld::Impl::ResolveToggles() {
    auto& reg = Registry::Get();
    // Returns before touching the toggle lists, so the full Resolve that follows starts from
    // intact state.
    if (reg.structureVersion != seenStructure || Transform::hierarchyVersion() != seenHierarchy)
        return false;
    seenVersion = reg.version;
    touchedColliders.clear();
    for (BodyEntry* b : reg.toggledBodies) {
        if (b->parked && b->body->isInWorld()) {
            RemoveJointsOf(b);
            world->removeRigidBody(b->body.get());
        }
        // Colliders under it may change hands, bodies under it their ancestry.
        b->touched = true;
        CollectUnder(b->rb->transform());
    }
    for (ColliderEntry* c : reg.toggledColliders) touchedColliders.push_back(c);
    reg.toggledBodies.clear();
    reg.toggledColliders.clear();
    // A collider can be listed twice, once for itself and once through a body above it. Sorting by
    // id puts the copies side by side for unique and restores creation order.
    std::sort(touchedColliders.begin(), touchedColliders.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
    touchedColliders.erase(std::unique(touchedColliders.begin(), touchedColliders.end()),
                           touchedColliders.end());

    const uint64_t hierarchy = Transform::hierarchyVersion();
    for (ColliderEntry* c : touchedColliders) {
        // The owner is marked both before and after the lookup, because a collider that changes
        // hands alters two bodies. A parked collider keeps its owner on record but still has to
        // leave that body's lists.
        if (c->owner) c->owner->touched = true;
        if (c->parked) continue;
        ResolveOwner(*c, hierarchy);
        if (c->owner) c->owner->touched = true;
    }
    // The members of each touched body, from its own tree, in collider order.
    for (auto& b : bodies) {
        if (!b->touched || b->parked) continue;
        b->hasBodyAncestor = false;
        for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) {
            auto it = bodyByObject.find(&t->gameObject());
            if (it != bodyByObject.end() && !it->second->parked) b->hasBodyAncestor = true;
        }
        b->nextSolids.clear();
        b->nextTriggers.clear();
        b->wheels.clear();
        members.clear();
        CollectMembers(b->rb->transform(), *b);
        std::sort(members.begin(), members.end(),
                  [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
        for (ColliderEntry* c : members) AddToOwnerLists(*c);
        SettleMembers(*b);
    }
    for (auto& b : bodies) {
        // The mark is cleared for parked bodies as well, or it would linger into the next pass.
        if (!b->touched) continue;
        b->touched = false;
        if (!b->parked) SettleBody(*b);
    }
    for (ColliderEntry* c : touchedColliders) SettleOwnObject(*c);
    BindJoints();
    return true;
}

namespace {
// The scale a collider's shape is built with.
Vector3 ShapeScale(const ColliderEntry& e) {
    // Absolute values, since a mirrored object still needs positive extents: relative scale (-1,
    // 2, 1) on a body of scale 2 gives (2, 4, 2). The relative pose has to be current before this
    // is called.
    Vector3 s = glm::abs(e.relative.scale);
    if (e.owner) s *= glm::abs(e.owner->scale);
    return s;
}

// The volume of the bounding box, not of the shape: a sphere of radius 1 counts as 8, like a cube
// of edge 2. The lower bound keeps flat shapes from weighing nothing in the centre of mass.
float Volume(const btCollisionShape& s) {
    btVector3 lo, hi;
    s.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    return std::max(1e-6f, d.x() * d.y() * d.z());
}
}  // namespace

void PhysicsWorld::Impl::BuildShape(ColliderEntry& e) {
    // The old mesh shape points into the mesh data, so the shape is released first.
    e.shape.reset();
    e.meshData.reset();
    Collider& c = *e.collider;
    const Vector3 s = ShapeScale(e);
    e.builtScale = s;
    e.centerScaled = s * c.center();
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        e.shape = std::make_unique<btBoxShape>(ToBt(box->size() * s * 0.5f));
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        e.shape = std::make_unique<btSphereShape>(sphere->radius() * std::max({s.x, s.y, s.z}));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        const int d = cap->direction();
        // The radius follows the wider of the two axes across the capsule. Bullet's height
        // excludes the caps: height 2 and radius 0.5 give a cylinder of 1, and a capsule shorter
        // than its two caps becomes a sphere.
        const float r = cap->radius() * std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        const float cyl = std::max(0.0f, cap->height() * s[d] - 2 * r);
        if (d == 0) {
            e.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        } else if (d == 2) {
            e.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        } else {
            e.shape = std::make_unique<btCapsuleShape>(r, cyl);
        }
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        // Indices have to come in threes and lie inside the vertex list. A mesh that fails gets no
        // shape, and callers have to cope with a null one.
        bool ok = !v.empty() && !idx.empty() && idx.size() % 3 == 0;
        for (uint32_t i : idx) ok = ok && i < v.size();
        if (!ok) {
            Log::Error("the mesh collider on \"" + c.gameObject().name +
                       "\" has no triangles or a bad index; it is left out");
            return;
        }
        // Bullet reads vertices and indices from these arrays without copying them, so they belong
        // to the entry and must not be resized while the shape exists.
        e.meshVertices.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) e.meshVertices[i] = ToBt(v[i] * s + e.centerScaled);
        e.meshIndices.assign(idx.begin(), idx.end());
        btIndexedMesh m;
        m.m_numTriangles = static_cast<int>(idx.size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e.meshIndices.data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = static_cast<int>(v.size());
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(e.meshVertices.data());
        m.m_vertexStride = sizeof(btVector3);
        m.m_indexType = PHY_INTEGER;
        m.m_vertexType = PHY_FLOAT;
        e.meshData = std::make_unique<btTriangleIndexVertexArray>();
        e.meshData->addIndexedMesh(m, PHY_INTEGER);
        e.shape = std::make_unique<btBvhTriangleMeshShape>(e.meshData.get(), true);
        e.centerScaled = Vector3(0);  // baked into the vertices
    }
    // ChildPairAllowed gets from a shape to its collider through this pointer.
    if (e.shape) e.shape->setUserPointer(&e.tag);
}

// Builds or reuses the separate collision object of a static collider or a trigger and puts it
// into the world. It is taken out first, because shape, flags and filter results must not change
// while Bullet holds pairs for it.
void PhysicsWorld::Impl::PlaceOwnObject(ColliderEntry& e) {
    if (e.objectInWorld) {
        world->removeCollisionObject(e.object.get());
        e.objectInWorld = false;
    }
    Collider& c = *e.collider;
    if (e.owner) {
        e.relative =
            c.gameObject().transform().parent() && &c.gameObject() != &e.owner->rb->gameObject()
                ? RelativePose(c.gameObject().transform(), &e.owner->rb->transform())
                : Pose{};
    } else {
        // Without an owner the "relative" pose is the world pose, which SyncStatic later compares
        // against.
        e.relative = RelativePose(c.gameObject().transform(), nullptr);
    }
    // Back from parking with its shape as it was: only the object returns.
    const bool reuse = !e.shapeDirty && e.shape && e.object && ShapeScale(e) == e.builtScale;
    if (!reuse) BuildShape(e);
    e.shapeDirty = false;
    if (!e.shape) return;
    if (!e.object) e.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e.object;
    o.setCollisionShape(e.shape.get());
    o.setUserPointer(&e.tag);
    o.setFriction(c.friction());
    o.setRestitution(c.bounciness());
    int flags = 0;
    // A trigger reports overlaps without pushing back. One carried by a body is kinematic, as it
    // is moved every step; the others are static.
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= e.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setActivationState(e.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (!e.owner) {
        o.setWorldTransform(
            ToBt(e.relative.position + e.relative.rotation * e.centerScaled, e.relative.rotation));
    }
    world->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    e.objectInWorld = true;
    // A rebuild of the whole tree costs a frame's worth of time: worth it when many join
    // at once (a scene loads), not for a map section shown on the way, which the broad
    // phase's own incremental upkeep absorbs.
    if (!e.owner && ++staticsSinceOptimize * 2 >= colliders.size()) optimizeAtStep = steps + 3;
    // A carried trigger gets its pose from the body, which also places the body's other triggers.
    if (e.owner) PlaceAttachedTriggers(*e.owner);
}

// Copies the component's settings to the Bullet body. Callers run it while the body is out of the
// world, as the mass and kinematic state decide how Bullet files it.
void PhysicsWorld::Impl::ApplyBodySettings(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic_;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    // Keeps Bullet from overwriting the gravity set below when the body is added to the world.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(rb.mass_, inertia);
        } else {
            // With no shapes there is nothing to derive inertia from, and zero would stop the body
            // from turning at all. Mass 10 gives 1 on each axis.
            inertia = btVector3(1, 1, 1) * (0.1f * rb.mass_);
        }
        body.setMassProps(rb.mass_, inertia);
        // The ordinary setter refuses to leave DISABLE_DEACTIVATION, so a body that is no longer
        // kinematic has to be forced before it can sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    // Written after setMassProps, which marks a body of zero mass as static; this leaves a
    // kinematic body flagged as kinematic only.
    body.setCollisionFlags(flags);
    body.setGravity(rb.useGravity_ ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
    body.setDamping(DragToDamping(rb.drag_), DragToDamping(rb.angularDrag_));
    const uint32_t f = rb.constraints_;
    body.setLinearFactor(btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1,
                                   f & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1,
                                    f & kFreezeRotationZ ? 0 : 1));
    body.setSleepingThresholds(0.1f, 0.1f);
    body.updateInertiaTensor();
}

// Returns a body from parking with its shapes untouched. Its motion comes from the component,
// which holds what was set in the meantime, and its joints are marked for rebuilding.
void PhysicsWorld::Impl::Rejoin(BodyEntry& b) {
    ApplyBodySettings(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(b.rb->velocity_));
        b.body->setAngularVelocity(ToBt(b.rb->angularVelocity_));
    }
    world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter);
    for (auto& j : joints) {
        if (j->a == &b || j->b == &b) j->rebuild = true;
    }
}

// Builds the compound from the current solids and recentres the body on their centre of mass.
// Bullet places a body at its centre of mass while the scene uses the object's origin, so poses
// are converted with b.com on the way out and with the new centre on the way back.
void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    const Transform& bt = rb.transform();
    // Keep where the object is and how it moves; the centre of mass may shift. A body back
    // from parking moves as it was last told to while disabled.
    const bool wasInWorld = b.body->isInWorld();
    const btVector3 lin = wasInWorld ? b.body->getLinearVelocity() : ToBt(rb.velocity_);
    const btVector3 ang = wasInWorld ? b.body->getAngularVelocity() : ToBt(rb.angularVelocity_);
    if (wasInWorld) world->removeRigidBody(b.body.get());
    const btTransform oldT = b.body->getWorldTransform();
    // Uses the old centre, so it has to run before b.com is replaced. With centre (0, 1, 0) and
    // the body unrotated at height 5, the object is at 4; a new centre at 0.5 then puts the body
    // at 4.5.
    const Vector3 objectPos = FromBt(oldT.getOrigin()) - FromBt(oldT.getRotation()) * b.com;
    const Quaternion objectRot = FromBt(oldT.getRotation());

    b.scale = bt.lossyScale();
    b.layerMask = 0;
    for (ColliderEntry* c : b.solids) {
        const Transform& ct = c->collider->gameObject().transform();
        c->relative = &ct == &bt ? Pose{} : RelativePose(ct, &bt);
        BuildShape(*c);
        c->shapeDirty = false;
        b.layerMask |= 1u << (c->layer & 31);
    }
    // Centre of mass: the volume centroid of the solid shapes unless the body fixes one.
    Vector3 com(0);
    if (rb.customCenterOfMass_) {
        com = rb.centerOfMass_;
    } else {
        // Each shape's centre is weighted by the volume of its bounds. Without usable shapes the
        // centre stays at the object's origin.
        float total = 0;
        for (ColliderEntry* c : b.solids) {
            if (!c->shape) continue;
            const float v = Volume(*c->shape);
            com += v * (b.scale * c->relative.position + c->relative.rotation * c->centerScaled);
            total += v;
        }
        if (total > 0) com /= total;
    }
    b.com = com;
    auto fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    b.children.clear();
    for (ColliderEntry* c : b.solids) {
        // Stays -1 for a solid without a shape; otherwise it is the position in both the compound
        // and b.children, which are filled in step.
        c->childIndex = -1;
        if (!c->shape) continue;
        const Vector3 p = b.scale * c->relative.position + c->relative.rotation * c->centerScaled;
        c->childIndex = fresh->getNumChildShapes();
        b.children.push_back(c);
        fresh->addChildShape(ToBt(p - com, c->relative.rotation), c->shape.get());
    }
    fresh->setUserPointer(&b.tag);
    // This frees the old compound while the body still points at it, so nothing may use the body's
    // shape before setCollisionShape below.
    b.compound = std::move(fresh);
    // A lone shape at the centre of mass needs no compound around it.
    btCollisionShape* shape = b.compound.get();
    if (b.children.size() == 1) {
        const btTransform& child = b.compound->getChildTransform(0);
        if (child.getOrigin().length2() < 1e-12f &&
            child.getBasis() == btMatrix3x3::getIdentity()) {
            shape = b.compound->getChildShape(0);
        }
    }
    b.body->setCollisionShape(shape);
    // A Bullet body has one friction and one bounciness, so the first solid's values apply to all
    // of them.
    if (!b.solids.empty()) {
        b.body->setFriction(b.solids.front()->collider->friction());
        b.body->setRestitution(b.solids.front()->collider->bounciness());
    }
    ApplyBodySettings(b);
    const btTransform t = ToBt(objectPos + objectRot * com, objectRot);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    if (!b.kinematic) {
        // ApplyBodySettings zeroes a kinematic body's velocities; a dynamic one gets back the
        // motion saved above.
        b.body->setLinearVelocity(lin);
        b.body->setAngularVelocity(ang);
    }
    world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter);
    b.compoundDirty = false;
    for (auto& j : joints) {
        if (j->a == &b || j->b == &b) j->rebuild = true;  // frames are relative to the centre
    }
}

namespace {
// Whether no transform from `from` up to the body's (that one left out) changed since
// `epoch`: then the pose relative to the body is as it was.
bool UnchangedUpTo(const Transform& from, const Transform& body, uint64_t epoch) {
    for (const Transform* t = &from; t; t = t->parent()) {
        if (t == &body) return true;
        if (t->changedAt() >= epoch) return false;
    }
    // The root was reached without meeting the body, so nothing can be said and the caller
    // compares poses.
    return false;
}
}  // namespace

// Picks up colliders that moved relative to their body. For a solid this changes the compound; a
// trigger or wheel only needs its new relative pose.
void PhysicsWorld::Impl::SyncChildren(BodyEntry& b) {
    const Transform& bt = b.rb->transform();
    // Since this body's last look, which may be long ago for one back from parking.
    const uint64_t since = b.childrenSeen;
    b.childrenSeen = changesSeen;
    auto moved = [&](ColliderEntry* c) {
        const Transform& ct = c->collider->gameObject().transform();
        // A collider on the body's own object cannot move relative to it. The stamp test comes
        // first because computing a relative pose costs more.
        if (&ct == &bt || UnchangedUpTo(ct, bt, since)) return false;
        const Pose now = RelativePose(ct, &bt);
        if (SamePose(now, c->relative)) return false;
        c->relative = now;
        return true;
    };
    for (ColliderEntry* c : b.solids) {
        if (c->collider && moved(c)) b.compoundDirty = true;
    }
    for (ColliderEntry* c : b.triggers) {
        if (c->collider) moved(c);
    }
    for (ColliderEntry* c : b.wheels) {
        if (c->collider) moved(c);
    }
}

void PhysicsWorld::Impl::SyncBodyFromTransform(BodyEntry& b) {
    btRigidBody& body = *b.body;
    const Transform& t = b.rb->transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    // WriteBack stores the pose it left in the transform, so an exact difference means that
    // something else moved the object.
    const bool teleported = p != b.syncedPosition || q != b.syncedRotation;
    // A requested move takes precedence over a moved transform. The synced pose is left alone, so
    // WriteBack sees a difference and carries the object along.
    if (b.hasMoveTarget) {
        b.hasMoveTarget = false;
        const btTransform target = ToBt(b.movePosition + b.moveRotation * b.com, b.moveRotation);
        body.setWorldTransform(target);
        // For a kinematic body the old interpolation pose is kept on purpose: Bullet derives the
        // body's velocity from the way between the two, and with it what it pushes.
        if (!b.kinematic) body.setInterpolationWorldTransform(target);
        body.activate();
        return;
    }
    // A teleport sets both poses, so that no velocity arises from the jump, and wakes the body.
    if (!teleported) return;
    const btTransform target = ToBt(p + q * b.com, q);
    body.setWorldTransform(target);
    body.setInterpolationWorldTransform(target);
    body.activate();
    b.syncedPosition = p;
    b.syncedRotation = q;
}

void PhysicsWorld::Impl::PlaceAttachedTriggers(BodyEntry& b, Bounds bounds) {
    if (b.triggers.empty()) return;
    const btTransform& bodyT = b.body->getWorldTransform();
    const Quaternion r = FromBt(bodyT.getRotation());
    // Triggers hang on the object's origin, so the offset to the centre of mass is taken off
    // first. The body's scale then stretches the local offset before it is rotated.
    const Vector3 objectPos = FromBt(bodyT.getOrigin()) - r * b.com;
    for (ColliderEntry* c : b.triggers) {
        if (!c->objectInWorld) continue;
        const Vector3 local =
            b.scale * c->relative.position + c->relative.rotation * c->centerScaled;
        c->object->setWorldTransform(ToBt(objectPos + r * local, r * c->relative.rotation));
        // Queries between steps (OverlapSphere right after a spawn) read the broad phase.
        if (bounds == Bounds::Now) world->updateSingleAabb(c->object.get());
    }
}

void PhysicsWorld::Impl::SyncStatic(ColliderEntry& e) {
    // Most static colliders sit in trees where nothing moved since the last look.
    const Transform& t = e.collider->gameObject().transform();
    const Transform& root = e.chain.empty() ? t : *e.chain.back();
    // The first test dismisses a whole tree with one comparison; the second asks about this
    // transform alone.
    if (root.subtreeChangedAt() < changedSince || t.UnchangedSince(changedSince)) return;
    const Pose now = RelativePose(t, nullptr);
    if (SamePose(now, e.relative)) return;
    // A new scale needs a new shape, and PlaceOwnObject computes the pose again by itself.
    // Otherwise moving the object is enough.
    if (now.scale != e.relative.scale) {
        PlaceOwnObject(e);
        return;
    }
    e.relative = now;
    e.object->setWorldTransform(ToBt(now.position + now.rotation * e.centerScaled, now.rotation));
    // The world does not refresh static bounds by itself, so without this the broad phase would
    // keep finding the collider at its old place.
    world->updateSingleAabb(e.object.get());
}

// ---- simulation -> scene ----------------------------------------------------------------

void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        if (!b->rb || b->parked) continue;
        const btTransform& t = b->body->getWorldTransform();
        const Quaternion q = FromBt(t.getRotation());
        const Vector3 p = FromBt(t.getOrigin()) - q * b->com;
        if (b->kinematic) {
            // A kinematic body moved by MovePosition carries its object along.
            if (p == b->syncedPosition && q == b->syncedRotation) continue;
        } else if (!b->body->isActive() && !b->hasBodyAncestor) {
            // A sleeping body has not moved, so its transform is left alone. Under another body it
            // is still written, because the parent's new pose has dragged the transform along.
            continue;
        }
        Transform& tr = b->rb->transform();
        tr.SetPositionAndRotation(p, q);
        // Under a parent the pose is stored as local values, and reading it back may differ from p
        // and q by rounding. Keeping what the transform returns stops the next sync from taking
        // that for a teleport. Without a parent, local and world poses are the same.
        if (tr.parent()) {
            b->syncedPosition = tr.position();
            b->syncedRotation = tr.rotation();
        } else {
            b->syncedPosition = tr.localPosition();
            b->syncedRotation = tr.localRotation();
        }
    }
}

}  // namespace lh
