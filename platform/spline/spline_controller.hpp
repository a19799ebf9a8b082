#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Spline;

// Which way the moved object faces: along the curve's direction or against it.
enum class SplineAxis { Forward, Backward };
// Which way it travels along the curve.
enum class SplineDirection { Forward, Backward };
// What happens at an end: stop there, or go round to the other end.
enum class SplineWrap { Clamp, Loop };

// Moves its object along a spline: it starts at InitialPosition (a parameter 0..1) and goes
// on at `speed` units a second of game time. Setting the spline or the initial position puts
// the object there at once, even while it is hidden, so a caller can place it and read the
// new position in the same frame.
class SplineController : public Component {
  public:
    float speed = 0;  // world units per second along the curve
    SplineDirection direction = SplineDirection::Forward;
    SplineWrap wrap = SplineWrap::Loop;
    bool applyRotation = true;

    lh::Spline* spline() const { return spline_.Get(); }
    void SetSpline(lh::Spline* spline);
    float InitialPosition() const { return initialPosition_; }
    void SetInitialPosition(float t);
    SplineAxis OrientationAxis() const { return axis_; }
    void SetOrientationAxis(SplineAxis axis);

    // Where the object is now, as a parameter 0..1.
    float position() const { return position_; }

    void Start() override;
    void Update() override;

  private:
    void Place();

    Ref<lh::Spline> spline_;
    float initialPosition_ = 0;
    float position_ = 0;
    SplineAxis axis_ = SplineAxis::Forward;
};

}  // namespace lh
