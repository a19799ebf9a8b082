#pragma once
// The job board's arithmetic and texts, apart from the scene so that they can be checked on
// their own.
#include <string>
#include <vector>

namespace lh {

// Rate bounds of an offer's pay, euros per kilometre before the trailer's bonus.
inline constexpr float kMinRate = 8.0f;
inline constexpr float kMaxRate = 12.1f;

// R x Km plus the trailer's bonus of Level / 50 of that.
float OfferReward(float rate, int km, int trailerLevel);
// n + 1 trailer indices in 0..unlocked-1 (0 when none is unlocked); a repeat is drawn again
// at most 11 times and the last draw is kept even when it repeats.
std::vector<int> DrawTrailerIndices(int destinations, int unlocked);
// Fisher-Yates in place, with the game's generator.
template <class T>
void ShuffleInPlace(std::vector<T>& items);

// "Lvl"-and-ownership refusal of an offer.
std::string RefusalText(int requiredLevel, bool levelTooLow, bool owned);
// "$ " and the whole euros per kilometre; 0 for a job without distance.
std::string PayPerKmText(float reward, int km);
// "% " and the cargo damage in whole percent (condition 1 is "% 0").
std::string CargoDamageText(float trailerDamage);
// The kilometres still to drive at `progress` percent of the route; 0 without distance.
int KmLeft(int km, float progress);
// What cancelling costs: a fifth of the reward.
float CancelPenalty(float reward);

}  // namespace lh

#include "engine/core/random.hpp"

template <class T>
void lh::ShuffleInPlace(std::vector<T>& items) {
    for (size_t m = items.size(); m >= 2; --m) {
        const int k = Random::Range(0, static_cast<int>(m));
        std::swap(items[static_cast<size_t>(k)], items[m - 1]);
    }
}
