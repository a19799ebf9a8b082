#pragma once
#include <memory>

namespace lh {

// The shape of the driving scene, built straight on Bullet with none of our layer: a truck
// on six ray wheels, a trailer on four behind it on a 6-dof joint, kinematic traffic cars, static
// trigger boxes and a road mesh. The benchmark steps it beside the same scene made of our
// components, to see what the layer costs.
class BareBulletScene {
  public:
    struct Layout {
        int trafficCars = 40;
        int triggerBoxes = 300;
        int roadSegments = 400;  // 4 m each, 4 lanes: two triangles per lane and segment
    };
    explicit BareBulletScene(const Layout& layout);
    ~BareBulletScene();
    BareBulletScene(const BareBulletScene&) = delete;
    BareBulletScene& operator=(const BareBulletScene&) = delete;

    // One step of dt: traffic moved, throttle on, the world stepped, trigger contacts counted.
    void Step(float dt, float throttle);
    int touchingTriggerPairs() const { return touching_; }
    float truckSpeed() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int touching_ = 0;
};

}  // namespace lh
