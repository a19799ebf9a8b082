#pragma once
// Ray tests with boxes answered exactly. Bullet's convex ray cast lands decimetres off on
// boxes kilometres wide (the ground tiles), which throws a truck's wheels around; a box is a
// slab test, so boxes are done here and everything else is left to Bullet.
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
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        const_cast<ExactBoxRay*>(this)->HitBox(*o, *static_cast<const btBoxShape*>(shape));
        return false;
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
