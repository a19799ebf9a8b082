/*
 * Keeps a second Bullet world in line with a live physics world and steps it on its own. Follow
 * walks the source's collision objects, adds, rebuilds or drops copies, carries over changed poses
 * and works out the wheel rays. Step then runs the world and casts the rays from those stored end
 * points, so Follow has to come before each step that should match the source. Copies share the
 * source's collision shapes and are keyed by the address of the object they stand for.
 */
#include "engine/physics/bare_mirror.hpp"

#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

#include "engine/physics/internal/layer_matrix.hpp"
#include "engine/physics/internal/world_impl.hpp"

namespace lh {

using namespace physics_detail;

namespace {
// Bullet's group test, and no pairs between two static objects (Bullet's usual static group).
struct NoStaticPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        // Static copies carry layer bits as their group instead of Bullet's static filter, so the
        // mask test alone could pair them.
        if (oa->isStaticObject() && ob->isStaticObject()) return false;
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
               (b->m_collisionFilterGroup & a->m_collisionFilterMask);
    }
};
}  // namespace

struct BareMirror::Impl {
    struct Copy {
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
        const btCollisionShape* shape = nullptr;
        bool seen = false;
    };
    struct Wheel {
        btVector3 from, to;
    };

    explicit Impl(const PhysicsWorld::Impl& s)
        : source(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Inactive objects then keep their old bounds during a step, which is why Follow updates
        // the bounds of moved static objects itself.
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    ~Impl() {
        // The copies are destroyed before the world, so the world must let go of each object here.
        for (auto& [from, copy] : copies) world.removeCollisionObject(copy.object.get());
    }

    static int GroupOf(const ObjectTag* tag) {
        if (!tag) return 1;
        const uint32_t layers = tag->kind == ObjectTag::Kind::Body
                                    ? tag->body->layerMask
                                    : 1u << (tag->collider->layer & 31);
        return static_cast<int>(layers);
    }
    static int MaskOf(int group) {
        uint32_t mask = 0;
        const uint32_t* masks = LayerMasks();
        // Visits the set bits from the lowest up, since rest & (rest - 1) clears the lowest one.
        // Layers 0 and 2 give group 5 and the mask masks[0] | masks[2]; a group of 0 gives mask 0
        // and no pairs.
        for (uint32_t rest = static_cast<uint32_t>(group); rest; rest &= rest - 1)
            mask |= masks[__builtin_ctz(rest)];
        return static_cast<int>(mask);
    }

    void Add(const btCollisionObject* from) {
        Copy copy;
        copy.shape = from->getCollisionShape();
        btCollisionShape* shape = const_cast<btCollisionShape*>(copy.shape);
        if (const auto* body = btRigidBody::upcast(from)) {
            const float mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape,
                                                          body->getLocalInertia());
            auto copyBody = std::make_unique<btRigidBody>(info);
            // The flags have to be set before the body joins the world, because addRigidBody looks
            // at them to decide on gravity.
            copyBody->setCollisionFlags(from->getCollisionFlags());
            copyBody->setWorldTransform(from->getWorldTransform());
            copyBody->setActivationState(from->getActivationState());
            copy.object = std::move(copyBody);
        } else {
            copy.object = std::make_unique<btCollisionObject>();
            copy.object->setCollisionShape(shape);
            copy.object->setCollisionFlags(from->getCollisionFlags());
            copy.object->setWorldTransform(from->getWorldTransform());
            copy.object->setActivationState(from->getActivationState());
        }
        const int group = GroupOf(static_cast<const ObjectTag*>(from->getUserPointer()));
        if (auto* body = btRigidBody::upcast(copy.object.get())) {
            world.addRigidBody(body, group, MaskOf(group));
        } else {
            world.addCollisionObject(copy.object.get(), group, MaskOf(group));
        }
        copies[from] = std::move(copy);
    }

    const PhysicsWorld::Impl& source;
    NoStaticPairs filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unordered_map<const btCollisionObject*, Copy> copies;
    std::vector<Wheel> wheels;
};

BareMirror::BareMirror(const PhysicsWorld& source) : impl_(std::make_unique<Impl>(*source.impl_)) {}

BareMirror::~BareMirror() = default;

void BareMirror::Follow() {
    Impl& m = *impl_;
    for (auto& [from, copy] : m.copies) copy.seen = false;
    const btCollisionObjectArray& objects = m.source.world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* from = objects[i];
        auto it = m.copies.find(from);
        // Only the address is compared: a different shape at the source drops the copy, and the
        // next block builds a fresh one.
        if (it != m.copies.end() && it->second.shape != from->getCollisionShape()) {
            m.world.removeCollisionObject(it->second.object.get());
            m.copies.erase(it);
            it = m.copies.end();
        }
        if (it == m.copies.end()) {
            m.Add(from);
            it = m.copies.find(from);
        }
        Impl::Copy& copy = it->second;
        copy.seen = true;
        btCollisionObject& o = *copy.object;
        // Dynamic copies move on their own in Step, so a differing pose is reset together with the
        // velocities. An object whose pose matches exactly is left alone and may stay asleep.
        if (!(o.getWorldTransform() == from->getWorldTransform())) {
            o.setWorldTransform(from->getWorldTransform());
            if (auto* body = btRigidBody::upcast(&o)) {
                const auto* fromBody = btRigidBody::upcast(from);
                body->setLinearVelocity(fromBody->getLinearVelocity());
                body->setAngularVelocity(fromBody->getAngularVelocity());
                body->activate();
            }
            if (o.isStaticObject()) m.world.updateSingleAabb(&o);
        }
    }
    // A key left unseen may point to an object that no longer exists, so this pass reads only the
    // copy.
    for (auto it = m.copies.begin(); it != m.copies.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        m.world.removeCollisionObject(it->second.object.get());
        it = m.copies.erase(it);
    }
    m.wheels.clear();
    for (const auto& b : m.source.bodies) {
        const btTransform& t = b->body->getWorldTransform();
        const btVector3 down = t.getBasis() * btVector3(0, -1, 0);
        for (const ColliderEntry* w : b->wheels) {
            // Bullet places a body's transform at its centre of mass, so com is subtracted first.
            // With wheel height 0.5 and com height 1 on an upright body at y = 2, the ray runs
            // from 1.5 down to 0.
            const btVector3 at = t * ToBt(w->relative.position - b->com);
            m.wheels.push_back({at, at + down * 1.5f});
        }
    }
}

void BareMirror::Step(float dt) {
    Impl& m = *impl_;
    m.world.stepSimulation(dt, 0, dt);
    for (const Impl::Wheel& w : m.wheels) {
        // The hit goes unused; the cast is made for its cost.
        btCollisionWorld::ClosestRayResultCallback ray(w.from, w.to);
        m.world.rayTest(w.from, w.to, ray);
    }
}

int BareMirror::broadphasePairCount() const {
    return impl_->world.getPairCache()->getNumOverlappingPairs();
}

}  // namespace lh
