#pragma once
#include <vector>

#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "physics_fixture.hpp"

namespace lh::test {

// A box "truck" on wheel colliders, the way a vehicle prefab lays them out: the body's
// colliders on the root, the wheels under a "Wheel Colliders" child.
struct WheelRig {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;  // front pair first

    static constexpr float kSpring = 250000;
    static constexpr float kSuspension = 0.4f;
    static constexpr float kRadius = 0.5f;

    static WheelRig Make(GameObject* root, float mass, Vector3 size,
                         const std::vector<float>& axleZ) {
        WheelRig rig;
        rig.root = root;
        root->AddComponent<BoxCollider>()->SetSize(size);
        rig.body = root->AddComponent<Rigidbody>();
        rig.body->SetMass(mass);
        rig.body->SetCenterOfMass({0, -0.3f, 0});
        GameObject* holder = root->scene().CreateGameObject("Wheel Colliders", &root->transform());
        for (float z : axleZ) {
            for (float x : {-size.x / 2, size.x / 2}) {
                GameObject* w = root->scene().CreateGameObject("Wheel", &holder->transform());
                w->transform().SetLocalPosition({x, -size.y / 2, z});
                auto* wc = w->AddComponent<WheelCollider>();
                wc->radius = kRadius;
                wc->suspensionDistance = kSuspension;
                wc->suspensionSpring = {kSpring, 25000, 0.5f};
                wc->mass = 80;
                rig.wheels.push_back(wc);
            }
        }
        return rig;
    }
    // Where the body rests: spring compressed by its share of the weight.
    static float RideHeight(float mass, int wheelCount, Vector3 size) {
        const float compression = mass * 9.81f / wheelCount / kSpring;
        return size.y / 2 + (kSuspension - compression) + kRadius;
    }
};

}  // namespace lh::test
