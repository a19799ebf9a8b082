#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/main_loop.hpp"

namespace lh {

// The one physics world of the program. Whoever runs the loop makes it and adds it as a
// loop system:
//
//     PhysicsWorld physics;          // becomes PhysicsWorld::Instance()
//     loop.AddSystem(&physics);
//
// Colliders, bodies, joints and wheels join it by themselves when enabled (also those
// enabled before the world was made) and leave when disabled or destroyed, so the world
// may come and go while scenes live. Each FixedStep, in this order:
//   1. transforms of static colliders and kinematic bodies, and teleported dynamic bodies,
//      are copied into the simulation; wheels compute their suspension and tyre forces;
//   2. one step of dt (none for dt <= 0: the loop itself skips steps at fixed step 0 or
//      time scale 0, so physics stands still);
//   3. dynamic bodies write their poses back to their transforms;
//   4. trigger and collision callbacks run, each after checking again that both colliders and
//      the receiving component still exist and are active.
//
// Conventions: metres, kilograms, seconds; world Y up, Z forward, X right (the engine's).
class PhysicsWorld : public LoopSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live world, or null. Making a second world while one lives is refused with an
    // error line: the second stays empty and is not the instance.
    static PhysicsWorld* Instance();

    void FixedStep(float dt) override;

    // Copies pending scene changes (new, moved or changed colliders and bodies) into the
    // simulation without stepping; queries call it.
    void SyncTransforms();

    // A hash of every body's pose and velocity, in the order bodies joined: equal runs give
    // equal hashes.
    uint64_t StateHash() const;
    int bodyCount() const;      // rigid bodies in the simulation
    int colliderCount() const;  // colliders in the simulation, triggers and wheels included
    int64_t stepCount() const;
    // Pairs of bounding boxes in touch in the broad phase after the last step: each costs a
    // narrow-phase test.
    int broadphasePairCount() const;

  private:
    friend class Physics;
    friend class BareMirror;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lh
