#pragma once
// Ray tests with boxes and spheres answered exactly. Bullet's convex ray cast lands decimetres
// off on boxes kilometres wide (the ground tiles), which throws a truck's wheels around, and
// costs thousands of instructions on the hills' great spheres; a box is a slab test and a
// sphere a quadratic, so those are done here and everything else is left to Bullet.
#include <btBulletCollisionCommon.h>

#include <cmath>

namespace lh::physics_detail {

template <class Inner>
class ExactBoxRay final : public btCollisionWorld::RayResultCallback {
  public:
    ExactBoxRay(Inner& inner, const btVector3& from, const btVector3& to)
        : inner_(inner), from_(from), to_(to) {
        m_collisionFilterGroup = inner.m_collisionFilterGroup;
        m_collisionFilterMask = inner.m_collisionFilterMask;
        m_flags = inner.m_flags;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!inner_.needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                const_cast<ExactBoxRay*>(this)->HitBox(*o, *static_cast<const btBoxShape*>(shape));
                return false;
            case SPHERE_SHAPE_PROXYTYPE:
                const_cast<ExactBoxRay*>(this)->HitSphere(
                    *o, static_cast<const btSphereShape*>(shape)->getRadius());
                return false;
            default:
                return true;
        }
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btScalar f = inner_.addSingleResult(r, normalInWorld);
        m_closestHitFraction = inner_.m_closestHitFraction;
        m_collisionObject = inner_.m_collisionObject;
        return f;
    }

  private:
    void HitBox(const btCollisionObject& o, const btBoxShape& box) {
        const btTransform& t = o.getWorldTransform();
        const btTransform inv = t.inverse();
        const btVector3 a = inv(from_);
        const btVector3 d = inv(to_) - a;
        const btVector3 half = box.getHalfExtentsWithMargin();
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < btScalar(1e-12)) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            btScalar t1 = (-half[i] - a[i]) / d[i];
            btScalar t2 = (half[i] - a[i]) / d[i];
            const btScalar faceSign = d[i] > 0 ? btScalar(-1) : btScalar(1);
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) {
                enter = t1;
                axis = i;
                side = faceSign;
            }
            if (t2 < leave) leave = t2;
            if (enter > leave) return;
        }
        // A ray that starts inside a box does not hit it, as with Bullet's own shapes.
        if (axis < 0 || enter >= inner_.m_closestHitFraction) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = side;
        btCollisionWorld::LocalRayResult r(&o, nullptr, t.getBasis() * normal, enter);
        addSingleResult(r, true);
    }

    void HitSphere(const btCollisionObject& o, btScalar radius) {
        const btVector3 d = to_ - from_;
        const btVector3 m = from_ - o.getWorldTransform().getOrigin();
        const btScalar a = d.length2();
        const btScalar b = m.dot(d);
        const btScalar c = m.length2() - radius * radius;
        // Starting inside is no hit, as for boxes; a ray of no length meets nothing.
        if (c <= 0 || a <= btScalar(1e-12)) return;
        const btScalar disc = b * b - a * c;
        if (disc < 0) return;
        const btScalar enter = (-b - std::sqrt(disc)) / a;
        if (enter < 0 || enter >= inner_.m_closestHitFraction) return;
        const btVector3 normal = (m + d * enter) / radius;
        btCollisionWorld::LocalRayResult r(&o, nullptr, normal, enter);
        addSingleResult(r, true);
    }

    Inner& inner_;
    btVector3 from_, to_;
};

// world.rayTest with boxes answered exactly; `inner` receives every hit as usual.
template <class Inner>
void RayTestExact(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  Inner& inner) {
    ExactBoxRay<Inner> exact(inner, from, to);
    world.rayTest(from, to, exact);
}

}  // namespace lh::physics_detail
