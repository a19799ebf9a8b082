#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

// How a wheel of the start screen turns: a steady rate about its own axle.
struct SpinClip {
    Vector3 axis{1, 0, 0};  // local; the wheel models' axle
    float degreesPerSecond = 360;
};

// Turns its object by a clip, in game time, so the parked showroom truck seems to drive.
class WheelSpin : public Component {
  public:
    SpinClip clip;

    void Update() override;
};

// Gives every child of `wheels` a WheelSpin running `clip`; nothing when `wheels` is null.
void SpinWheels(GameObject* wheels, const SpinClip& clip);

}  // namespace lh
