/*
 * Keeps a parameter from 0 to 1 and turns it into a pose on the spline. Update advances the
 * parameter with time, the setters and Start reset or keep it, and they all finish in Place, which
 * writes the transform.
 */
#include "platform/spline/spline_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "platform/spline/spline.hpp"

namespace lh {

namespace {
// std::clamp would pass NaN through, so NaN and both infinities become 0.
float Clamp01(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void SplineController::SetSpline(lh::Spline* spline) {
    spline_ = spline;
    position_ = initialPosition_;
    Place();
}

void SplineController::SetInitialPosition(float t) {
    initialPosition_ = Clamp01(t);
    position_ = initialPosition_;
    Place();
}

void SplineController::SetOrientationAxis(SplineAxis axis) {
    axis_ = axis;
    Place();
}

void SplineController::Start() {
    position_ = initialPosition_;
    Place();
}

void SplineController::Update() {
    lh::Spline* s = spline_.Get();
    if (!s || speed == 0) return;
    const float length = s->length();
    if (length <= 0) return;
    const float sign = direction == SplineDirection::Forward ? 1.0f : -1.0f;
    // Dividing by the length turns a distance into a parameter: speed 10 for 0.1 s on a length of
    // 50 adds 0.02.
    float t = position_ + sign * speed * Time::deltaTime() / length;
    if (wrap == SplineWrap::Loop) {
        // Works in both directions: 1.02 becomes 0.02 and -0.01 becomes 0.99.
        t -= std::floor(t);
    } else {
        t = std::clamp(t, 0.0f, 1.0f);
    }
    position_ = t;
    Place();
}

void SplineController::Place() {
    lh::Spline* s = spline_.Get();
    if (!s || s->controlPointCount() == 0) return;
    Transform& self = transform();
    if (applyRotation) {
        Vector3 facing = s->GetWorldTangent(position_);
        // Affects the facing alone; the way of travel comes from `direction`.
        if (axis_ == SplineAxis::Backward) facing = -facing;
        self.SetPositionAndRotation(s->GetWorldPosition(position_), LookRotation(facing, kUp));
    } else {
        self.SetPosition(s->GetWorldPosition(position_));
    }
}

}  // namespace lh
