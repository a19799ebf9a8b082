#pragma once
#include <algorithm>
#include <cmath>

namespace lh {

// What the loading screen shows for the engine's load progress p (0..1). The bar runs 0.15
// ahead of the load and the label adds 11, so the screen never sits on an empty bar; the
// label stops at 99 because the scene switches the moment the load is done.
inline float LoadSliderValue(float progress) { return progress + 0.15f; }
inline int LoadPercent(float progress) {
    return std::min(static_cast<int>(std::floor(progress * 100)) + 11, 99);
}

}  // namespace lh
