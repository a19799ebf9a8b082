// Trigger and collision contacts: gathered from the manifolds after a step, told after it.
#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/internal/box_overlap.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace lh {

using namespace physics_detail;

namespace {

// A collision pair starts touching within this gap, so that resting contacts do not flicker.
constexpr float kTouchGap = 0.01f;

ColliderEntry* ColliderOf(const btCollisionObject* o, int childIndex) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == ObjectTag::Kind::Collider)
        return tag->collider->collider ? tag->collider : nullptr;
    const auto& children = tag->body->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) {
        return children.size() == 1 ? children[0] : nullptr;
    }
    ColliderEntry* c = children[childIndex];
    return c && c->collider ? c : nullptr;
}

btVector3 PreStepVelocity(const ColliderEntry* c, const btVector3& point) {
    const BodyEntry* b = c->owner;
    if (!b) return {0, 0, 0};
    return b->preLinear + b->preAngular.cross(point - b->preCom);
}

bool InWorld(const Ref<Collider>& ref) {
    const Collider* c = ref.Get();
    return c && c->isActiveAndEnabled() && !c->destroyRequested() &&
           !c->gameObject().destroyRequested();
}

bool Hears(const Component* c) {
    // Disabled behaviours hear contacts too, so they can enable themselves on one.
    return !c->destroyRequested() && (c->isActiveAndEnabled() || !c->enabled());
}

// Whether a component of the collider's object, or of its body's object, may handle stays.
bool MayHearStay(const Collider& c) {
    auto any = [](const GameObject& go) {
        for (const auto& component : go.components())
            if (component->mayHearTriggerStay()) return true;
        return false;
    };
    if (any(c.gameObject())) return true;
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && &rb->gameObject() != &c.gameObject() && any(rb->gameObject());
}

struct Candidate {
    TouchPair key;
    ColliderEntry* a;
    ColliderEntry* b;
    Collision collision;
    uint32_t order;  // in manifold order: the first of a pair speaks for it
};

thread_local std::vector<Candidate> candidates;

}  // namespace

TriggerBoxDispatcher::TriggerBoxDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
    setNearCallback(&NearCallback);
}

namespace {

const btBoxShape* AsBox(const btCollisionShape* shape) {
    return shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(shape)
                                                        : nullptr;
}

// A body's compound whose children are all boxes, or nothing.
const btCompoundShape* AsCompoundOfBoxes(const btCollisionShape* shape) {
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!AsBox(compound->getChildShape(i))) return nullptr;
    return compound;
}

TouchPair Touch(const ColliderEntry* a, const ColliderEntry* b) {
    return {std::min(a->id, b->id), std::max(a->id, b->id)};
}

}  // namespace

void TriggerBoxDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                        const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                          btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    const btCollisionShape* s0 = o0->getCollisionShape();
    const btCollisionShape* s1 = o1->getCollisionShape();
    const btBoxShape* box0 = trigger ? AsBox(s0) : nullptr;
    const btBoxShape* box1 = trigger ? AsBox(s1) : nullptr;
    // Two boxes (a body of one box carries it as its own shape, its one collider), or a
    // body's compound of boxes against a box.
    const btCompoundShape* compound = nullptr;
    const btCollisionObject* compoundObject = nullptr;
    const btCollisionObject* boxObject = nullptr;
    const btBoxShape* box = nullptr;
    if (trigger && box0 && !box1) {
        compound = AsCompoundOfBoxes(s1);
        compoundObject = o1, boxObject = o0, box = box0;
    } else if (trigger && box1 && !box0) {
        compound = AsCompoundOfBoxes(s0);
        compoundObject = o0, boxObject = o1, box = box1;
    }
    const ColliderEntry* c0 = box0 && box1 ? ColliderOf(o0, -1) : nullptr;
    const ColliderEntry* c1 = box0 && box1 ? ColliderOf(o1, -1) : nullptr;
    const ColliderEntry* boxEntry = compound ? ColliderOf(boxObject, -1) : nullptr;
    if (!(c0 && c1) && !boxEntry) {
        defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair that was answered by Bullet before its shapes changed keeps no points.
    if (pair.m_algorithm) {
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    if (!dispatcher.needsCollision(o0, o1)) return;
    auto& touches = static_cast<TriggerBoxDispatcher&>(dispatcher).boxTriggerTouches;
    if (c0 && c1) {
        if (c0 != c1 && BoxesOverlap(o0->getWorldTransform(), box0->getHalfExtentsWithMargin(),
                                     o1->getWorldTransform(), box1->getHalfExtentsWithMargin()))
            touches.push_back(Touch(c0, c1));
        return;
    }
    const btTransform& bodyT = compoundObject->getWorldTransform();
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        // The per-child layer test Bullet's compound pairs make.
        if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(child, box))
            continue;
        const ColliderEntry* part = ColliderOf(compoundObject, i);
        if (!part || part == boxEntry) continue;
        if (BoxesOverlap(bodyT * compound->getChildTransform(i),
                         static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin(),
                         boxObject->getWorldTransform(), box->getHalfExtentsWithMargin()))
            touches.push_back(Touch(part, boxEntry));
    }
}

void PhysicsWorld::Impl::GatherContacts() {
    events.clear();
    triggerPairsNext.clear();
    candidates.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Nothing pushes a trigger pair apart, so Bullet's kept points go stale: the one made
        // where a mover came in stays "inside" while it drives out the far side, until the
        // broad phase drops the pair. A trigger pair touches by this step's points alone.
        const bool triggerPair = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderEntry* c0 = ColliderOf(o0, pt.m_index0);
            ColliderEntry* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const TouchPair key{std::min(c0->id, c1->id), std::max(c0->id, c1->id)};
            if (c0->trigger || c1->trigger) {
                // Once per pair: the points of a manifold mostly share their colliders.
                if (pt.getDistance() <= 0 &&
                    (triggerPairsNext.empty() || !(triggerPairsNext.back() == key)))
                    triggerPairsNext.push_back(key);
                continue;
            }
            if (pt.getDistance() > kTouchGap) continue;
            // Seen from the lower id; the other side hears the mirror image.
            const bool flip = c0->id > c1->id;
            ColliderEntry* a = flip ? c1 : c0;
            ColliderEntry* b = flip ? c0 : c1;
            if (candidates.empty() || !(candidates.back().key == key)) {
                candidates.push_back(
                    {key, a, b, Collision{}, static_cast<uint32_t>(candidates.size())});
            }
            Collision& col = candidates.back().collision;
            if (col.contactCount >= Collision::kMaxContacts) continue;
            const btVector3 normalOnA = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            ContactPoint& cp = col.contactPoints[col.contactCount++];
            cp.point = FromBt(point);
            cp.normal = FromBt(normalOnA);
            cp.separation = pt.getDistance();
            cp.thisCollider = a->collider;
            cp.otherCollider = b->collider;
            col.impulse += FromBt(normalOnA * pt.getAppliedImpulse());
            col.relativeVelocity += FromBt(PreStepVelocity(b, point) - PreStepVelocity(a, point));
        }
        if (triggerPair) m->clearManifold();
    }
    for (const TouchPair& key : dispatcher->boxTriggerTouches) {
        if (triggerPairsNext.empty() || !(triggerPairsNext.back() == key))
            triggerPairsNext.push_back(key);
    }

    // Triggers: enter, stay and exit by comparing with the last step. The manifolds keep
    // their order from step to step, so an unchanged list needs no sorting.
    auto refOf = [this](uint32_t id) {
        ColliderEntry* e = EntryById(id);
        return e && e->collider ? Ref<Collider>(e->collider) : Ref<Collider>();
    };
    auto stay = [&](const TouchPair& p) {
        ColliderEntry* a = EntryById(p.a);
        ColliderEntry* b = EntryById(p.b);
        if (!a || !b || !a->collider || !b->collider) return;
        if (MayHearStay(*a->collider) || MayHearStay(*b->collider))
            events.push_back({PendingEvent::Type::TriggerStay, Ref<Collider>(a->collider),
                              Ref<Collider>(b->collider), Collision{}});
    };
    if (triggerPairsNext == triggerPairsSeen) {
        for (const TouchPair& p : triggerPairs) stay(p);
    } else {
        triggerPairsSeen = triggerPairsNext;
        std::sort(triggerPairsNext.begin(), triggerPairsNext.end());
        triggerPairsNext.erase(std::unique(triggerPairsNext.begin(), triggerPairsNext.end()),
                               triggerPairsNext.end());
        for (const TouchPair& p : triggerPairsNext) {
            if (std::binary_search(triggerPairs.begin(), triggerPairs.end(), p)) {
                stay(p);
            } else {
                events.push_back(
                    {PendingEvent::Type::TriggerEnter, refOf(p.a), refOf(p.b), Collision{}});
            }
        }
        for (const TouchPair& p : triggerPairs) {
            if (std::binary_search(triggerPairsNext.begin(), triggerPairsNext.end(), p)) continue;
            Ref<Collider> a = refOf(p.a), b = refOf(p.b);
            // A collider that left the world ends its pairs without a word.
            if (a && b) events.push_back({PendingEvent::Type::TriggerExit, a, b, Collision{}});
        }
        triggerPairs.swap(triggerPairsNext);
    }

    // Collisions: enter once per pair that starts touching.
    // Sorted in place: a stable sort would take a buffer from the heap every step.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
    collisionPairsNext.clear();
    for (size_t i = 0; i < candidates.size(); ++i) {
        Candidate& c = candidates[i];
        if (!collisionPairsNext.empty() && collisionPairsNext.back() == c.key) continue;
        collisionPairsNext.push_back(c.key);
        if (std::binary_search(collisionPairs.begin(), collisionPairs.end(), c.key)) continue;
        if (c.collision.contactCount > 0)
            c.collision.relativeVelocity /= float(c.collision.contactCount);
        events.push_back({PendingEvent::Type::CollisionEnter, Ref<Collider>(c.a->collider),
                          Ref<Collider>(c.b->collider), c.collision});
    }
    collisionPairs.swap(collisionPairsNext);
}

namespace {

// Fills in the other side's fields as the receiver sees them.
void DescribeOther(Collision& c, Collider& other) {
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = other.attachedRigidbody();
    c.transform = &other.transform();
}

Collision Mirror(const Collision& c) {
    Collision m = c;
    m.relativeVelocity = -c.relativeVelocity;
    m.impulse = -c.impulse;
    for (int i = 0; i < c.contactCount; ++i) {
        m.contactPoints[i].normal = -c.contactPoints[i].normal;
        std::swap(m.contactPoints[i].thisCollider, m.contactPoints[i].otherCollider);
    }
    return m;
}

template <class Call>
void Tell(const Ref<Collider>& self, const Ref<Collider>& other, Call&& call) {
    Collider* me = self.Get();
    if (!me || !InWorld(self) || !InWorld(other)) return;
    GameObject& own = me->gameObject();
    Ref<GameObject> receivers[2] = {&own, nullptr};
    if (Rigidbody* rb = me->attachedRigidbody(); rb && &rb->gameObject() != &own) {
        receivers[1] = &rb->gameObject();
    }
    for (const Ref<GameObject>& r : receivers) {
        for (size_t i = 0;; ++i) {
            GameObject* go = r.Get();
            if (!go || i >= go->components().size()) break;
            if (!InWorld(self) || !InWorld(other)) return;
            if (!go->activeInHierarchy() || go->destroyRequested()) break;
            Component* c = go->components()[i].get();
            Collider* them = other.Get();
            if (c && them && Hears(c)) call(*c, *them);
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::Dispatch() {
    // Callbacks may add or remove colliders, so work from a private copy of the events.
    std::vector<PendingEvent> batch;
    batch.swap(events);
    for (PendingEvent& e : batch) {
        switch (e.type) {
            case PendingEvent::Type::TriggerEnter:
                Tell(e.a, e.b, [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
                Tell(e.b, e.a, [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
                break;
            case PendingEvent::Type::TriggerStay:
                Tell(e.a, e.b, [](Component& c, Collider& o) {
                    if (c.mayHearTriggerStay()) c.OnTriggerStay(o);
                });
                Tell(e.b, e.a, [](Component& c, Collider& o) {
                    if (c.mayHearTriggerStay()) c.OnTriggerStay(o);
                });
                break;
            case PendingEvent::Type::TriggerExit:
                Tell(e.a, e.b, [](Component& c, Collider& o) { c.OnTriggerExit(o); });
                Tell(e.b, e.a, [](Component& c, Collider& o) { c.OnTriggerExit(o); });
                break;
            case PendingEvent::Type::CollisionEnter: {
                Collision forA = e.collision;
                Tell(e.a, e.b, [&](Component& c, Collider& o) {
                    DescribeOther(forA, o);
                    c.OnCollisionEnter(forA);
                });
                Collision forB = Mirror(e.collision);
                Tell(e.b, e.a, [&](Component& c, Collider& o) {
                    DescribeOther(forB, o);
                    c.OnCollisionEnter(forB);
                });
                break;
            }
        }
    }
    batch.clear();
    if (events.empty()) events.swap(batch);  // keep the capacity
}

}  // namespace lh
