#pragma once
// Which physics components are enabled. The world builds its simulation from these lists, so
// components may come before or after the world.
#include <cstdint>
#include <vector>

namespace lh {
class Collider;
class Rigidbody;
class ConfigurableJoint;
class PhysicsWorld;

namespace physics_detail {

struct ColliderEntry;
struct BodyEntry;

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
    void Touch() {
        ++version;
        ++structureVersion;
    }

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<ConfigurableJoint*> joints;
    uint64_t version = 1;           // any change
    uint64_t structureVersion = 1;  // any change but switching known components on and off
    // Known components switched on or off since the world last looked (entries of the live
    // world; it clears these whenever it resolves).
    std::vector<ColliderEntry*> toggledColliders;
    std::vector<BodyEntry*> toggledBodies;
    PhysicsWorld* world = nullptr;

  private:
    template <class T>
    static void AddOnce(std::vector<T*>& list, T* item);
    template <class T>
    static bool Erase(std::vector<T*>& list, T* item);
};

}  // namespace physics_detail
}  // namespace lh
