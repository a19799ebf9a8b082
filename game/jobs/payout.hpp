#pragma once
// What a delivery pays, apart from the scene so that it can be checked on its own.
#include <cstdint>
#include <string>

namespace lh {

inline constexpr float kParkingBonus = 100;

struct Payout {
    float damage = 0;    // D: zero or negative, at most a fifth of the reward
    float damageXp = 0;  // DX = D / 3
    float park = 0;      // P: the bonus for parking the trailer oneself
    float money = 0;     // T = P + R + D
    float xp = 0;        // G = P + R / 6 + DX
};
// R the job's reward, h the cargo condition (1 intact, may fall below 0).
Payout ComputePayout(float reward, float condition, bool autoPark);

struct LevelUp {
    int32_t levels = 0;  // levels gained
    int32_t xp = 0;      // experience after the payout
};
// The cap of the level before the payout serves for every level gained and the remainder.
LevelUp ApplyExperience(int32_t xpBefore, float gained, int32_t cap);

// "Nd Nh Nm" of a span of 100-ns ticks; a negative span reads as none.
std::string DurationText(int64_t ticks);

}  // namespace lh
