#pragma once

namespace lh {

// The wait between two on-demand renders. A negative or not-a-number interval (a slip in the
// scene data) would stop the loop for good; it renders every frame instead.
inline float RenderWait(float seconds) { return seconds > 0 ? seconds : 0.0f; }

}  // namespace lh
