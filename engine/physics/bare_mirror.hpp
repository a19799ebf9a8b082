#pragma once
#include <memory>

namespace lh {

class PhysicsWorld;

// A plain Bullet world holding the same shapes as a live physics world, for benchmarks that
// want to know what our layer costs on top of Bullet. Before each step it takes the live
// world's members and poses (objects that joined or left included, untimed by the caller),
// then steps with Bullet's own group filter set from the layer matrix and casts one ray per
// wheel, as the wheels do.
class BareMirror {
  public:
    explicit BareMirror(const PhysicsWorld& source);
    ~BareMirror();
    BareMirror(const BareMirror&) = delete;
    BareMirror& operator=(const BareMirror&) = delete;

    // Takes members and poses from the source (not part of the cost to compare).
    void Follow();
    // The step to compare: Bullet's step of dt and the wheel rays.
    void Step(float dt);
    int broadphasePairCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lh
