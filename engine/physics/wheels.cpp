// Wheel colliders: a ray per wheel for the suspension, and a simple tyre that grips up to its
// friction curve. Forces go to the body before the step.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/physics/internal/exact_box_ray.hpp"
#include "engine/physics/internal/layer_matrix.hpp"
#include "engine/physics/internal/world_impl.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace lh {

using namespace physics_detail;

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    float v;
    if (s <= extremumSlip) {
        v = extremumSlip > 0 ? s / extremumSlip * extremumValue : extremumValue;
    } else if (s < asymptoteSlip) {
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        v = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        v = asymptoteValue;
    }
    return v * stiffness;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Vector3 up = t.rotation() * kUp;
    const Vector3 mount = t.TransformPoint(center());
    position = mount - up * (suspensionDistance - compression_);
    rotation =
        t.rotation() * AngleAxis(steerAngle, kUp) * glm::angleAxis(spinAngle_, Vector3(1, 0, 0));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_ || !hit_.collider) return false;
    hit = hit_;
    return true;
}

namespace {

// The solid shapes near a body's wheels: one look in the broad phase for all of them,
// instead of one for each wheel's ray (the tree holds zones and roads kilometres long).
struct GroundNear final : btBroadphaseAabbCallback {
    GroundNear(const BodyEntry* own, std::vector<btBroadphaseProxy*>& found)
        : own(own), found(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return true;
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (tag && tag->body != own) found.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
    const BodyEntry* own;
    std::vector<btBroadphaseProxy*>& found;
};

// The nearest solid shape below the wheel, skipping its own body, triggers and layers the
// wheel does not collide with.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const BodyEntry* own, int wheelLayer)
        : ClosestRayResultCallback(from, to), own(own), layer(wheelLayer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) return false;
        if (tag->body == own) return false;
        const uint32_t layers = tag->kind == ObjectTag::Kind::Body
                                    ? tag->body->layerMask
                                    : 1u << (tag->collider->layer & 31);
        return LayerSetsCollide(1u << (layer & 31), layers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    const BodyEntry* own;
    int layer;
    int child = -1;
};

Collider* HitCollider(const btCollisionObject* o, int child) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == ObjectTag::Kind::Collider) return tag->collider->collider;
    const auto& kids = tag->body->children;
    if (child >= 0 && child < static_cast<int>(kids.size())) return kids[child]->collider;
    return kids.empty() ? nullptr : kids[0]->collider;
}

}  // namespace

// One wheel's view of the ground in this step, before forces are shared out.
struct WheelContact {
    bool grounded = false;
    float distance = 0;
    float load = 0;
    Vector3 up{0, 1, 0};
    Vector3 normal{0, 1, 0};
    Vector3 contact{0, 0, 0};
    Vector3 velocity{0, 0, 0};  // of the contact point relative to the ground
    Quaternion steered = Identity();
    const btCollisionObject* ground = nullptr;
    int child = -1;
};

struct WheelSolver {
    // Where a wheel's ray runs this step: from its mount down through its travel and tyre.
    struct Span {
        btVector3 from, to;
        Quaternion rotation;
        float reach = 0;
    };
    static Span SpanOf(const BodyEntry& b, const ColliderEntry& e) {
        const WheelCollider& w = *e.wheel;
        const btTransform& bodyT = b.body->getWorldTransform();
        const Quaternion bodyRot = FromBt(bodyT.getRotation());
        const Vector3 objectPos = FromBt(bodyT.getOrigin()) - bodyRot * b.com;
        const Vector3 scale = b.scale * e.relative.scale;
        const Quaternion wheelRot = bodyRot * e.relative.rotation;
        const Vector3 mount = objectPos + bodyRot * (b.scale * e.relative.position +
                                                     e.relative.rotation * (scale * w.center()));
        const float reach = w.suspensionDistance + w.radius;
        return {ToBt(mount), ToBt(mount - wheelRot * kUp * reach), wheelRot, reach};
    }

    // Suspension: where the ground is and how hard the spring pushes. The ray meets only
    // the shapes found around the body for this step.
    static WheelContact Probe(std::span<btBroadphaseProxy* const> ground, const Span& span,
                              BodyEntry& b, ColliderEntry& e) {
        WheelCollider& w = *e.wheel;
        const btRigidBody& body = *b.body;
        WheelContact c;
        c.up = span.rotation * kUp;
        c.steered = span.rotation * AngleAxis(w.steerAngle, kUp);
        const float reach = span.reach;
        WheelRay ray(span.from, span.to, &b, w.gameObject().layer);
        ExactBoxRay<WheelRay> exact(ray, span.from, span.to);
        btVector3 rayMin = span.from, rayMax = span.from;
        rayMin.setMin(span.to);
        rayMax.setMax(span.to);
        const btTransform fromT(btQuaternion::getIdentity(), span.from);
        const btTransform toT(btQuaternion::getIdentity(), span.to);
        for (btBroadphaseProxy* proxy : ground) {
            if (!TestAabbAgainstAabb2(rayMin, rayMax, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            if (!exact.needsCollision(proxy)) continue;  // boxes are answered in there
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o),
                                            o->getCollisionShape(), o->getWorldTransform(), exact);
        }
        if (!ray.hasHit()) return c;
        c.grounded = true;
        c.distance = ray.m_closestHitFraction * reach;
        c.normal = glm::normalize(FromBt(ray.m_hitNormalWorld));
        c.contact = FromBt(ray.m_hitPointWorld);
        c.ground = ray.m_collisionObject;
        c.child = ray.child;
        Vector3 groundV(0);
        if (const btRigidBody* g = btRigidBody::upcast(c.ground)) {
            groundV =
                FromBt(g->getVelocityInLocalPoint(ToBt(c.contact) - g->getCenterOfMassPosition()));
        }
        c.velocity =
            FromBt(body.getVelocityInLocalPoint(ToBt(c.contact) - body.getCenterOfMassPosition())) -
            groundV;
        // Spring and damper, with a stiff stop once the travel runs out.
        const float compression = reach - c.distance;
        const float closing = -glm::dot(c.velocity, c.up);
        float load = w.suspensionSpring.spring * std::min(compression, w.suspensionDistance) +
                     w.suspensionSpring.damper * closing;
        if (compression > w.suspensionDistance) {
            load += 10 * w.suspensionSpring.spring * (compression - w.suspensionDistance);
        }
        c.load = std::max(0.0f, load);
        return c;
    }

    // The mass the body shows at a point along a direction (its inertia included).
    static float EffectiveMass(const btRigidBody& body, const Vector3& point, const Vector3& dir) {
        if (body.getInvMass() <= 0) return 0;
        const btVector3 r = ToBt(point) - body.getCenterOfMassPosition();
        const btVector3 d = ToBt(dir);
        const btVector3 t = body.getInvInertiaTensorWorld() * r.cross(d);
        return 1.0f / (body.getInvMass() + d.dot(t.cross(r)));
    }

    static void Airborne(WheelCollider& w, float dt) {
        w.grounded_ = false;
        w.compression_ = 0;
        w.hit_ = WheelHit{};
        const float spinInertia = std::max(0.01f, 0.5f * w.mass * w.radius * w.radius);
        float omega = w.rpm_ * (2 * glm::pi<float>() / 60);
        omega += w.motorTorque / spinInertia * dt;
        const float brake = std::max(0.0f, w.brakeTorque) / spinInertia * dt;
        omega = std::abs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
        w.rpm_ = omega * 60 / (2 * glm::pi<float>());
        w.spinAngle_ = std::fmod(w.spinAngle_ + omega * dt, 2 * glm::pi<float>());
    }

    // Tyre forces. `share` is this wheel's part of the body's grounded load: the forces that
    // stop a slide within the step are shared out by it, so that together the wheels never
    // push harder than stops the body (more would rock it).
    static void Apply(BodyEntry& b, ColliderEntry& e, const WheelContact& c, float share,
                      float dt) {
        WheelCollider& w = *e.wheel;
        btRigidBody& body = *b.body;
        if (!c.grounded) {
            Airborne(w, dt);
            return;
        }
        Vector3 fwd = c.steered * kForward;
        fwd -= c.normal * glm::dot(fwd, c.normal);
        fwd = glm::length(fwd) > 1e-5f ? glm::normalize(fwd) : kForward;
        const Vector3 side = glm::cross(c.normal, fwd);
        const Vector3 at = c.contact + c.normal * w.forceAppPointDistance;
        const float vLong = glm::dot(c.velocity, fwd);
        const float vLat = glm::dot(c.velocity, side);
        const float radius = std::max(0.05f, w.radius);

        const float latStop = share * EffectiveMass(body, at, side) * std::abs(vLat) / dt;
        const float latGrip = w.sidewaysFriction.Evaluate(vLat) * c.load;
        float fLat = -std::copysign(std::min(latGrip, latStop), vLat);
        const float longGrip =
            w.forwardFriction.extremumValue * w.forwardFriction.stiffness * c.load;
        const float longStop = share * EffectiveMass(body, at, fwd) * std::abs(vLong) / dt;
        const float brakeCap = std::max(0.0f, w.brakeTorque) / radius;
        const float fBrake = -std::copysign(std::min(brakeCap, longStop), vLong);
        const float wanted = w.motorTorque / radius + fBrake;
        float fLong = std::clamp(wanted, -longGrip, longGrip);
        // Both together cannot pass the larger grip.
        const float grip = std::max(longGrip, latGrip);
        const float total = std::sqrt(fLong * fLong + fLat * fLat);
        if (total > grip && total > 0) {
            fLong *= grip / total;
            fLat *= grip / total;
        }
        // The spring pushes along the body's up axis; the part of it along the rolling
        // direction is taken by the suspension arms, not the ground, or a truck sitting
        // nose-down would creep along level ground.
        Vector3 spring = c.up * c.load;
        spring -= fwd * glm::dot(spring, fwd);
        const Vector3 force = spring + fwd * fLong + side * fLat;
        body.applyForce(ToBt(force), ToBt(at) - body.getCenterOfMassPosition());
        if (btRigidBody* g = const_cast<btRigidBody*>(btRigidBody::upcast(c.ground));
            g && !g->isStaticOrKinematicObject()) {
            g->applyForce(ToBt(-force), ToBt(at) - g->getCenterOfMassPosition());
            g->activate();
        }

        // Spin follows the ground, plus what the grip could not pass on.
        const float slipSpeed = (wanted - fLong) / std::max(1.0f, longGrip) * 10;
        const float omega = (vLong + slipSpeed) / radius;
        w.rpm_ = omega * 60 / (2 * glm::pi<float>());
        w.spinAngle_ = std::fmod(w.spinAngle_ + omega * dt, 2 * glm::pi<float>());
        w.grounded_ = true;
        w.compression_ =
            std::clamp(w.suspensionDistance - (c.distance - w.radius), 0.0f, w.suspensionDistance);
        w.hit_.collider = HitCollider(c.ground, c.child);
        w.hit_.point = c.contact;
        w.hit_.normal = c.normal;
        w.hit_.forwardDir = fwd;
        w.hit_.sidewaysDir = side;
        w.hit_.force = c.load;
        w.hit_.forwardSlip = longGrip > 0 ? (wanted - fLong) / longGrip : 0;
        w.hit_.sidewaysSlip = vLat;
    }
};

void PhysicsWorld::Impl::StepWheels(float dt) {
    for (auto& b : bodies) {
        if (!b->rb || b->parked || b->kinematic || b->wheels.empty()) continue;
        // A body at rest with nothing asked of its wheels stays asleep.
        bool driven = false;
        for (ColliderEntry* e : b->wheels) {
            if (e->collider && (e->wheel->motorTorque != 0 || e->wheel->steerAngle != 0))
                driven = true;
        }
        if (driven) b->body->activate();
        if (!b->body->isActive()) continue;
        thread_local std::vector<WheelContact> contacts;
        thread_local std::vector<WheelSolver::Span> spans;
        thread_local std::vector<btBroadphaseProxy*> ground;
        contacts.clear();
        spans.clear();
        ground.clear();
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        for (ColliderEntry* e : b->wheels) {
            const bool on = e->collider && e->collider->isActiveAndEnabled();
            spans.push_back(on ? WheelSolver::SpanOf(*b, *e) : WheelSolver::Span{});
            if (!on) continue;
            const WheelSolver::Span& span = spans.back();
            low.setMin(span.from);
            low.setMin(span.to);
            high.setMax(span.from);
            high.setMax(span.to);
        }
        GroundNear near(b.get(), ground);
        if (low.x() <= high.x()) broadphase->aabbTest(low, high, near);
        float totalLoad = 0;
        int grounded = 0;
        for (size_t i = 0; i < b->wheels.size(); ++i) {
            ColliderEntry* e = b->wheels[i];
            const bool on = e->collider && e->collider->isActiveAndEnabled();
            contacts.push_back(on ? WheelSolver::Probe(ground, spans[i], *b, *e) : WheelContact{});
            totalLoad += contacts.back().load;
            grounded += contacts.back().grounded;
        }
        for (size_t i = 0; i < b->wheels.size(); ++i) {
            ColliderEntry* e = b->wheels[i];
            if (!e->collider || !e->collider->isActiveAndEnabled()) continue;
            const WheelContact& c = contacts[i];
            const float share =
                totalLoad > 0 ? c.load / totalLoad : (grounded ? 1.0f / grounded : 0);
            WheelSolver::Apply(*b, *e, c, share, dt);
        }
    }
}

}  // namespace lh
