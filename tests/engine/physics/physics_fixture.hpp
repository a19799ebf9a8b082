/*
 * Gives physics tests a scene whose loop steps a PhysicsWorld, helpers that build simple bodies,
 * and a component that records contacts. Tests create objects through the helpers, advance time
 * with Steps and then read the world or a ContactLog. Gravity and the layer matrix are static, so
 * the constructor sets both to known values before a test body runs.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/scene_fixture.hpp"

namespace lh::test {

// A scene with a physics world in its loop, stepping at 50 Hz.
class PhysicsFixture : public SceneFixture {
  protected:
    PhysicsFixture() {
        Physics::ResetLayerCollisions();
        Physics::SetGravity({0, -9.81f, 0});
        loop.AddSystem(SystemSlot::Physics, &world);
    }
    ~PhysicsFixture() override {
        // The world is a member of this class and dies before the base class's loop, so it has to
        // leave the loop here.
        loop.RemoveSystem(&world);
        Physics::ResetLayerCollisions();
    }

    static constexpr float kStep = 0.02f;
    // Runs whole physics steps.
    void Steps(int n) { Step(kStep, n); }

    GameObject* Box(const char* name, Vector3 pos, Vector3 size, GameObject* parent = nullptr) {
        GameObject* go = Make(name, parent);
        // The position is set in world space even when there is a parent. Without a Rigidbody on
        // itself or a parent, the box is static.
        go->transform().SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // Centred half its thickness down, so the top face lies at y = 0.
    GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    GameObject* Ball(const char* name, Vector3 pos, float radius = 0.5f, float mass = 1) {
        GameObject* go = Make(name);
        go->transform().SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }

    PhysicsWorld world;
};

// Writes down every contact callback it hears.
class ContactLog : public Component {
  public:
    struct Entry {
        std::string kind;
        std::string other;
    };
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override {
        // Stays are counted apart and leave no entry, so entries.empty() and Count ignore them.
        ++stays;
        (void)other;
    }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("collision", *c.collider);
        // Copied to outlive the callback, but the object pointers inside are good only while those
        // objects live.
        collisions.push_back(c);
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind;
        return n;
    }

    std::vector<Entry> entries;
    std::vector<Collision> collisions;
    int stays = 0;

  private:
    void Add(const char* kind, Collider& other) {
        // Keeps the name, not the collider, so an entry stays readable after the other object is
        // destroyed.
        entries.push_back({kind, other.gameObject().name});
    }
};

}  // namespace lh::test
