/*
 * Builds a fixed driving scene out of plain Bullet objects and advances it one step per call. The
 * constructor fills one Impl, which owns the world and what is put in it. Step moves the traffic
 * by hand, sets the engine force, runs the world and counts trigger contacts from what that run
 * left behind. Bullet keeps plain pointers to shapes, bodies and mesh arrays, so Impl must hold
 * them as long as the world uses them.
 */
#include "engine/physics/bare_bullet_scene.hpp"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace lh {

namespace {
// A vehicle ray that skips objects without contact response (trigger boxes).
struct SolidRaycaster : btVehicleRaycaster {
    explicit SolidRaycaster(btDynamicsWorld* w) : world(w) {}
    // Returns the hit body, or null for no ground under the wheel. The vehicle turns the fraction
    // into suspension length: on a 0.4 + 0.5 = 0.9 m ray, fraction 1 leaves 0.9 - 0.5 = 0.4 m, the
    // rest length.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& out) override {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            bool needsCollision(btBroadphaseProxy* p) const override {
                // Filtering before the closest hit is chosen lets the ray pass through a trigger
                // box and still find the road behind it; a check on the result alone would lose
                // that road.
                const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
                       ClosestRayResultCallback::needsCollision(p);
            }
        } ray(from, to);
        world->rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        out.m_hitPointInWorld = ray.m_hitPointWorld;
        out.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        out.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }
    btDynamicsWorld* world;
};
}  // namespace

struct BareBulletScene::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> cars;
    std::vector<btVector3> roadVertices;
    std::vector<int> roadIndices;
    std::unique_ptr<btTriangleIndexVertexArray> roadData;
    std::unique_ptr<SolidRaycaster> raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> truck, trailer;
    std::unique_ptr<btGeneric6DofSpring2Constraint> hitch;
    float time = 0;

    template <class S, class... A>
    S* Shape(A... args) {
        shapes.push_back(std::make_unique<S>(args...));
        return static_cast<S*>(shapes.back().get());
    }
    btRigidBody* Body(float mass, btCollisionShape* shape, const btVector3& at,
                      bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        if (kinematic) {
            // Moved by the game; seen by trigger boxes like the dynamic bodies.
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            // Without explicit filters Bullet would put a kinematic body in the static group,
            // which the trigger boxes mask out.
            world.addRigidBody(body, btBroadphaseProxy::KinematicFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            world.addRigidBody(body);
        }
        return body;
    }
    std::unique_ptr<btRaycastVehicle> Vehicle(btRigidBody* body, const std::vector<float>& axles,
                                              float halfWidth, float mountY) {
        auto v = std::make_unique<btRaycastVehicle>(tuning, body, raycaster.get());
        v->setCoordinateSystem(0, 1, 2);
        body->setActivationState(DISABLE_DEACTIVATION);
        for (float z : axles) {
            // Wheels are numbered axle by axle, -x side first, so axle n owns wheels 2n and 2n +
            // 1; Step picks the driven wheels by these numbers.
            for (float x : {-halfWidth, halfWidth}) {
                btWheelInfo& w = v->addWheel(btVector3(x, mountY, z), btVector3(0, -1, 0),
                                             btVector3(-1, 0, 0), 0.4f, 0.5f, tuning, z > 0);
                w.m_maxSuspensionForce = 200000;
                // Bullet multiplies this by the chassis mass, so six wheels hold up the truck
                // alone with 9.81 / (6 * 40) = about 0.04 m of sag, whatever its mass.
                w.m_suspensionStiffness = 40;
                w.m_wheelsDampingCompression = 4;
                w.m_wheelsDampingRelaxation = 5;
                w.m_frictionSlip = 1.2f;
            }
        }
        world.addAction(v.get());
        return v;
    }
};

BareBulletScene::BareBulletScene(const Layout& layout) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.world.setGravity(btVector3(0, -9.81f, 0));
    // Road: a 16 m wide strip along +Z.
    const int lanes = 4;
    for (int seg = 0; seg <= layout.roadSegments; ++seg) {
        for (int l = 0; l <= lanes; ++l) {
            s.roadVertices.emplace_back(-8.0f + 4.0f * l, 0.0f, -20.0f + 4.0f * seg);
        }
    }
    for (int seg = 0; seg < layout.roadSegments; ++seg) {
        for (int l = 0; l < lanes; ++l) {
            // Each row holds 5 vertices: a and b lie on this row, c and d on the next. For seg 1,
            // l 2: a = 7, b = 8, c = 12, d = 13, giving triangles 7-12-8 and 8-12-13, both wound
            // to face up.
            const int a = seg * (lanes + 1) + l, b = a + 1, c = a + lanes + 1, d = c + 1;
            s.roadIndices.insert(s.roadIndices.end(), {a, c, b, b, c, d});
        }
    }
    // Bullet reads the vertices and indices in place, so neither vector may grow from here on.
    s.roadData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s.roadIndices.size() / 3), s.roadIndices.data(), 3 * sizeof(int),
        static_cast<int>(s.roadVertices.size()), &s.roadVertices[0][0], sizeof(btVector3));
    s.Body(0, s.Shape<btBvhTriangleMeshShape>(s.roadData.get(), true), btVector3(0, 0, 0));
    // Trigger boxes along the road.
    auto* triggerShape = s.Shape<btBoxShape>(btVector3(2, 2, 2));
    for (int i = 0; i < layout.triggerBoxes; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(triggerShape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Boxes alternate between x = -6 and 6 and reach 2 m each way, so one at 6 spans 4..8 and
        // overlaps the traffic lane at x = 4, where a car spans 3.1..4.9.
        o->getWorldTransform().setOrigin(btVector3(i % 2 ? 6.0f : -6.0f, 1, -10.0f + 5.0f * i));
        s.world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        s.objects.push_back(std::move(o));
    }
    s.raycaster = std::make_unique<SolidRaycaster>(&s.world);
    // Truck: chassis and cab in one compound; trailer behind on a hitch.
    auto* truckShape = s.Shape<btCompoundShape>();
    truckShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -0.5f)),
                              s.Shape<btBoxShape>(btVector3(1.25f, 0.5f, 3)));
    truckShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.5f, 2)),
                              s.Shape<btBoxShape>(btVector3(1.25f, 1, 1)));
    btRigidBody* truckBody = s.Body(8000, truckShape, btVector3(0, 1.4f, 0));
    s.truck = s.Vehicle(truckBody, {2.5f, -1.5f, -3}, 1.25f, -0.5f);
    auto* trailerShape = s.Shape<btBoxShape>(btVector3(1.25f, 1.5f, 6));
    btRigidBody* trailerBody = s.Body(12000, trailerShape, btVector3(0, 2.4f, -9));
    s.trailer = s.Vehicle(trailerBody, {-3, -4.5f}, 1.25f, -1.5f);
    // Both frames name the same world point at the start: 1.4 + 0.5 and 2.4 - 0.5 give y = 1.9, 0
    // - 3.2 and -9 + 5.8 give z = -3.2. A mismatch would make the locked linear axes pull the
    // bodies together in the first steps.
    btTransform fa = btTransform::getIdentity(), fb = btTransform::getIdentity();
    fa.setOrigin(btVector3(0, 0.5f, -3.2f));
    fb.setOrigin(btVector3(0, -0.5f, 5.8f));
    s.hitch =
        std::make_unique<btGeneric6DofSpring2Constraint>(*truckBody, *trailerBody, fa, fb, RO_YZX);
    s.hitch->setLinearLowerLimit(btVector3(0, 0, 0));
    s.hitch->setLinearUpperLimit(btVector3(0, 0, 0));
    // A lower limit above the upper one means a free axis in Bullet, so the trailer turns freely
    // about y while x and z stay within 0.2 and 0.1 rad.
    s.hitch->setAngularLowerLimit(btVector3(-0.2f, 1, -0.1f));
    s.hitch->setAngularUpperLimit(btVector3(0.2f, -1, 0.1f));
    s.world.addConstraint(s.hitch.get(), true);
    // Traffic: kinematic cars in the other lanes.
    auto* carShape = s.Shape<btBoxShape>(btVector3(0.9f, 0.7f, 2.2f));
    for (int i = 0; i < layout.trafficCars; ++i) {
        s.cars.push_back(
            s.Body(0, carShape, btVector3(i % 2 ? 4.0f : -4.0f, 0.75f, 12.0f * i), true));
    }
}

BareBulletScene::~BareBulletScene() {
    Impl& s = *impl_;
    // The world is destroyed after the bodies and vehicles in Impl, so it has to let go of them
    // first; the hitch goes before the bodies it refers to.
    s.world.removeConstraint(s.hitch.get());
    s.world.removeAction(s.truck.get());
    s.world.removeAction(s.trailer.get());
    for (auto& o : s.objects) s.world.removeCollisionObject(o.get());
    for (auto& b : s.bodies) s.world.removeRigidBody(b.get());
}

void BareBulletScene::Step(float dt, float throttle) {
    Impl& s = *impl_;
    s.time += dt;
    for (size_t i = 0; i < s.cars.size(); ++i) {
        btTransform t = s.cars[i]->getWorldTransform();
        t.getOrigin().setZ(t.getOrigin().z() + (i % 2 ? 15.0f : -15.0f) * dt);
        s.cars[i]->setWorldTransform(t);
    }
    // Wheels 2 to 5 are the two rear axles; full throttle asks for 4 * 12000 = 48000 N in total.
    for (int w = 2; w < 6; ++w) s.truck->applyEngineForce(throttle * 12000, w);
    // Zero substeps selects Bullet's variable step: one step of exactly dt, with no leftover time
    // kept for the next call.
    s.world.stepSimulation(dt, 0, dt);
    int touching = 0;
    for (int i = 0; i < s.dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const bool trigger =
            !m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            // Bullet also keeps contact points that are slightly apart, so only a distance of 0 or
            // less counts; the break counts a manifold once however many points touch.
            if (m->getContactPoint(k).getDistance() <= 0) {
                touching += trigger;
                break;
            }
        }
    }
    touching_ = touching;
}

// In km/h, as of the last step: 10 m/s reads 36.
float BareBulletScene::truckSpeed() const { return impl_->truck->getCurrentSpeedKmHour(); }

}  // namespace lh
