#pragma once
// Repeated meshes (trees, posts, lamps) drawn as one instanced call: a run of neighbours in the
// sorted draw list that the same call can draw. Kept apart from GL so the grouping is checked
// on its own.
#include <cstddef>

namespace lh::app {

// Fewer than this in a run are drawn one by one: an instanced call costs a buffer upload.
inline constexpr size_t kMinInstances = 3;
// One upload's worth of model matrices.
inline constexpr size_t kMaxInstances = 256;

// Calls `draw(first, count, instanced)` for consecutive runs covering [0, n): items i and i + 1
// share a run when `same(i, i + 1)` holds, up to kMaxInstances; runs shorter than kMinInstances
// come one item at a time, not instanced.
template <class Same, class Draw>
void ForEachRun(size_t n, Same same, Draw draw) {
    size_t i = 0;
    while (i < n) {
        size_t end = i + 1;
        while (end < n && end - i < kMaxInstances && same(end - 1, end)) ++end;
        if (end - i >= kMinInstances) {
            draw(i, end - i, true);
        } else {
            for (size_t k = i; k < end; ++k) draw(k, size_t{1}, false);
        }
        i = end;
    }
}

}  // namespace lh::app
