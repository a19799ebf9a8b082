#pragma once
#include <cstdint>

namespace lh {

// The game's one random generator. Seedable, so that a test or a replay sees the same draws.
class Random {
  public:
    static void InitState(uint32_t seed);
    // A whole number from min to max - 1 (max excluded); min when max <= min.
    static int Range(int min, int maxExclusive);
    // A whole number from min to max, both included.
    static int RangeInclusive(int min, int max);
    // A float uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // A float uniform in [0, 1], both ends included.
    static float value();
};

}  // namespace lh
