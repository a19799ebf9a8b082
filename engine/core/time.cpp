/*
 * Steps both clocks from one delta per frame, and Reset restores the header's initial values.
 */
#include "engine/core/time.hpp"

namespace lh {

void Time::BeginFrame(float unscaledDelta) {
    // A negative delta counts as 0, so neither clock runs back.
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    realtime_ += unscaledDelta;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    time_ = realtime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace lh
