/*
 * Turns a finished delivery into money and experience, then experience into levels, and formats
 * the time taken. The functions are pure: storing the results is up to the caller.
 */
#include "game/jobs/payout.hpp"

#include <algorithm>

namespace lh {

Payout ComputePayout(float reward, float condition, bool autoPark) {
    Payout p;
    if (condition < 1) {
        // A reward of 1000 at condition 0.75 loses 200 * 0.25 = 50. Clamping at 0 keeps the loss
        // to 200 however bad the condition.
        p.damage = (reward / -5.0f) * (1.0f - std::max(condition, 0.0f));
        p.damageXp = p.damage / 3.0f;
    }
    p.park = autoPark ? 0.0f : kParkingBonus;
    p.money = p.park + reward + p.damage;
    p.xp = p.park + reward / 6.0f + p.damageXp;
    return p;
}

LevelUp ApplyExperience(int32_t xpBefore, float gained, int32_t cap) {
    // The gain loses its fraction, and the sum is made in 64 bits so that it cannot overflow.
    const int64_t total = static_cast<int64_t>(xpBefore) + static_cast<int64_t>(gained);
    LevelUp result;
    if (cap <= 0) {
        result.xp = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
        return result;
    }
    const int64_t levels = total / cap;
    if (levels < 1) {
        result.xp = static_cast<int32_t>(total);
    } else {
        result.levels = static_cast<int32_t>(levels);
        // With 900 before, 250 gained and a cap of 500, the total of 1150 gives 2 levels and
        // leaves 150.
        result.xp = static_cast<int32_t>(total % cap);
    }
    return result;
}

std::string DurationText(int64_t ticks) {
    constexpr int64_t kTicksPerMinute = 600'000'000;
    const int64_t minutes = std::max<int64_t>(ticks, 0) / kTicksPerMinute;
    return std::to_string(minutes / (60 * 24)) + "d " + std::to_string(minutes / 60 % 24) + "h " +
           std::to_string(minutes % 60) + "m";
}

}  // namespace lh
