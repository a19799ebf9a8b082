/*
 * Draws ints and floats from one shared Mersenne Twister, seeded from the random device until
 * InitState reseeds it.
 */
#include "engine/core/random.hpp"

#include <random>

namespace lh {
namespace {
std::mt19937& Generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::RangeInclusive(int min, int max) {
    // The distribution requires min <= max, so a reversed range must end here.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(Generator());
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // maxExclusive is above min here, so subtracting 1 cannot overflow.
    return RangeInclusive(min, maxExclusive - 1);
}

float Random::value() {
    // Dividing by the largest draw makes both 0 and 1 reachable.
    return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace lh
