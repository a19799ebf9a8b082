#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/layers.hpp"
#include "engine/core/math.hpp"

namespace lh {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders: UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;    // valid until the next physics step or destruction
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for a static collider
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Transform* transform() const;
};

// Scene queries and world settings of the physics world (PhysicsWorld::Instance()). Queries
// see the world as of the last step plus any collider added or moved since (they sync first).
// With no world, queries find nothing.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // True on a hit; `hit` is the nearest one along direction (which need not be unit).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, each once, in no fixed order.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The collision matrix: layers a and b stop (or start again) colliding and triggering.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Back to the project's matrix (tests, a new run): all pairs meet, but traffic.
    static void ResetLayerCollisions();
    static bool queriesHitTriggers;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

}  // namespace lh
