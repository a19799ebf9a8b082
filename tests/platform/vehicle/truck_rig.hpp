#pragma once
// A test scene shaped like the driving scene's truck: a 7 t tractor unit on 6 wheels (front
// axle steered, rear tandem driven) and, on request, a loaded 13 m trailer on
// 4 wheels hitched at the fifth wheel by a ConfigurableJoint, on a flat static ground.
#include <cmath>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_wheel.hpp"

namespace lh::test {

class TruckRig {
  public:
    static constexpr float kStep = 0.02f;
    static constexpr float kTruckMass = 7000;
    // Where the kingpin and the fifth wheel sit, in trailer and truck space.
    static inline const Vector3 kTruckConnectPoint{0, 1.25f, -1.7f};
    static inline const Vector3 kKingpin{0, -1.25f, 5.2f};

    explicit TruckRig(bool withTrailer, float trailerMass = 15000, float settle = 1.0f) {
        Time::Reset();
        Time::SetFixedDeltaTime(kStep);
        scene_ = std::make_unique<Scene>("Main");
        Scene::SetActive(scene_.get());
        physics_ = std::make_unique<PhysicsWorld>();
        loop_.AddSystem(SystemSlot::Physics, physics_.get());
        {
            Scene::LifecycleBatch batch(*scene_);
            MakeGround();
            MakeTruck();
            if (withTrailer) MakeTrailer(trailerMass);
        }
        truck->engineRunning = true;
        truck->semiAutomaticGear = true;
        if (withTrailer) Hitch();
        Run(settle);  // settle on the springs
    }
    ~TruckRig() {
        scene_.reset();
        loop_.RemoveSystem(physics_.get());
        physics_.reset();
        Scene::SetActive(nullptr);
        Time::Reset();
    }
    TruckRig(const TruckRig&) = delete;
    TruckRig& operator=(const TruckRig&) = delete;

    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) loop_.Step(kStep);
    }
    // Runs frame by frame while `keepGoing(time)` holds, up to `limit` seconds; returns the time.
    template <class Fn>
    float RunWhile(float limit, Fn&& keepGoing) {
        float t = 0;
        while (t < limit && keepGoing(t)) {
            loop_.Step(kStep);
            t += kStep;
        }
        return t;
    }

    void Drive(float gas, float brake, float steer) {
        truck->gasInput = gas;
        truck->brakeInput = brake;
        truck->steerInput = steer;
    }

    // Heading of an object in degrees, + turned right from +Z.
    static float Heading(const Transform& t) {
        const Vector3 f = t.forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
    static float AngleBetween(float a, float b) {
        float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
        return d;
    }
    // Trailer heading minus truck heading, −180..180.
    float HitchAngle() const {
        return AngleBetween(Heading(trailer->transform()), Heading(truck->transform()));
    }
    // Gap between the fifth wheel and the kingpin, metres.
    float HitchGap() const {
        const Vector3 a = truck->transform().TransformPoint(kTruckConnectPoint);
        const Vector3 b = trailer->transform().TransformPoint(kKingpin);
        return glm::length(a - b);
    }

    Scene& scene() { return *scene_; }
    PhysicsWorld& physics() { return *physics_; }

    VehicleController* truck = nullptr;
    TruckTrailer* trailer = nullptr;
    ConfigurableJoint* joint = nullptr;

  private:
    GameObject* Child(GameObject* parent, const char* name, Vector3 local = {0, 0, 0}) {
        GameObject* o = scene_->CreateGameObject(name, &parent->transform());
        o->transform().SetLocalPosition(local);
        return o;
    }
    static void Box(GameObject* o, Vector3 center, Vector3 size) {
        auto* box = o->AddComponent<BoxCollider>();
        box->SetCenter(center);
        box->SetSize(size);
    }
    VehicleWheel* Wheel(GameObject* group, const char* name, Vector3 local, float load) {
        GameObject* o = Child(group, name, local);
        auto* wc = o->AddComponent<WheelCollider>();
        wc->radius = 0.52f;
        wc->suspensionDistance = 0.3f;
        wc->mass = 90;
        // Stiff enough for its share of the load, damped near half of critical.
        wc->suspensionSpring.spring = load * 9.81f / 0.12f;
        wc->suspensionSpring.damper = 2 * 0.45f * std::sqrt(wc->suspensionSpring.spring * load);
        return o->AddComponent<VehicleWheel>();
    }

    // A flat road mesh, as the driving scene's roads are meshes. (A box this large would do
    // too for the bodies, but wheel rays against huge boxes come back imprecise.)
    void MakeGround() {
        GameObject* ground = scene_->CreateGameObject("Ground");
        ground->layer = 8;  // "Road"
        const float h = 6000;
        ground->AddComponent<MeshCollider>()->SetMesh(
            {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 2, 0, 2, 3});
    }

    void MakeTruck() {
        GameObject* root = scene_->CreateGameObject("Renault");
        root->tag = "Player";
        auto* body = root->AddComponent<Rigidbody>();
        body->SetMass(kTruckMass);
        truck = root->AddComponent<VehicleController>();
        GameObject* chassis = Child(root, "Chassis");
        // The frame rails run between the wheels, so no wheel hangs inside a body shape.
        Box(Child(chassis, "Body"), {0, 1.15f, -0.3f}, {1.0f, 0.6f, 6.6f});
        Box(Child(chassis, "Head"), {0, 2.45f, 1.9f}, {2.5f, 2.4f, 2.3f});
        Child(root, "COM", {0, 1.0f, 0.5f});
        Child(Child(root, "Static"), "ConnectPoint", kTruckConnectPoint);
        GameObject* wheels = Child(root, "Wheel Colliders");
        const float front = 2400, rear = 1200;  // kg on each wheel of the unladen unit
        for (float x : {-1.0f, 1.0f}) {
            VehicleWheel* w = Wheel(wheels, x < 0 ? "FL" : "FR", {x, 0.9f, 2.1f}, front);
            w->canSteer = true;
            w->brakeScale = 1.2f;
        }
        for (float z : {-1.1f, -2.45f}) {
            for (float x : {-0.95f, 0.95f}) {
                VehicleWheel* w = Wheel(wheels, x < 0 ? "RL" : "RR", {x, 0.9f, z},
                                        rear + 2000);  // + kingpin share
                w->canPower = true;
            }
        }
        GameObject* sounds = Child(root, "Sounds");
        for (const char* name : {"EngineStart", "EngineStop", "GearShift", "Engine"}) {
            Child(sounds, name);
        }
    }

    void MakeTrailer(float mass) {
        GameObject* root = scene_->CreateGameObject("CurtainSide");
        root->tag = "Trailer";
        auto* body = root->AddComponent<Rigidbody>();
        body->SetMass(mass);
        trailer = root->AddComponent<TruckTrailer>();
        joint = root->AddComponent<ConfigurableJoint>();
        GameObject* chassis = Child(root, "Chassis");
        // The root sits above the kingpin; the box is the load bed and its cargo.
        Box(Child(chassis, "Body"), {0, 0.05f, -0.6f}, {2.5f, 2.7f, 13.0f});
        Child(root, "COM", {0, -0.4f, -1.0f});
        Child(Child(root, "Static"), "ConnectPoint", kKingpin);
        GameObject* wheels = Child(root, "Wheel Colliders");
        const float load = mass * 0.6f / 4;  // the rear axles carry most of a trailer
        for (float z : {-4.0f, -5.35f}) {
            for (float x : {-1.0f, 1.0f}) {
                VehicleWheel* w = Wheel(wheels, x < 0 ? "LR" : "RR", {x, -1.85f, z}, load);
                w->brakeScale = load / 1800;
            }
        }
        // Line the trailer up behind the truck, kingpin on the fifth wheel.
        const Vector3 fifthWheel = kTruckConnectPoint;
        root->transform().SetPosition(fifthWheel - kKingpin);
    }

    // The coupling the game performs: joint to the truck's body at the fifth wheel, trailer
    // bound to the truck's controller.
    void Hitch() {
        joint->SetAnchor(kKingpin);
        joint->SetConnectedAnchor(kTruckConnectPoint);
        joint->SetXMotion(ConfigurableJointMotion::Locked);
        joint->SetYMotion(ConfigurableJointMotion::Locked);
        joint->SetZMotion(ConfigurableJointMotion::Locked);
        joint->SetAngularXMotion(ConfigurableJointMotion::Limited);  // pitch over crests
        joint->SetLowAngularXLimit({-15});
        joint->SetHighAngularXLimit({15});
        joint->SetAngularYMotion(ConfigurableJointMotion::Limited);  // articulation
        joint->SetAngularYLimit({85});
        joint->SetAngularZMotion(ConfigurableJointMotion::Limited);  // a little roll
        joint->SetAngularZLimit({4});
        joint->SetConnectedBody(truck->rigidbody());
        trailer->SetCarController(truck);
        trailer->isTrailerConnected = true;
    }

    std::unique_ptr<Scene> scene_;
    MainLoop loop_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace lh::test
