#pragma once
// Which physics components are enabled, in the order they were enabled. The world builds its
// simulation from this list, so components may come before or after the world.
#include <cstdint>
#include <vector>

namespace lh {
class Collider;
class Rigidbody;
class ConfigurableJoint;
class PhysicsWorld;

namespace physics_detail {

class Registry {
  public:
    static Registry& Get();

    // Enabled; disabled (the world keeps its entry parked); destroyed.
    void Add(Collider* c);
    void Park(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Park(Rigidbody* b);
    void Remove(Rigidbody* b);
    void Add(ConfigurableJoint* j);
    void Remove(ConfigurableJoint* j);
    // Something about a component's shape, mass or frames changed: rebuild at the next sync.
    void Touch() { ++version; }

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<ConfigurableJoint*> joints;
    uint64_t version = 1;
    PhysicsWorld* world = nullptr;
};

}  // namespace physics_detail
}  // namespace lh
