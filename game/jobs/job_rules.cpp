/*
 * Works out what a job offer pays, which trailers a set of offers asks for, and the texts shown
 * beside them. The functions keep no state and touch no scene objects; only the trailer draw
 * depends on something outside its arguments, the game's random generator. Callers bring the rate,
 * distance, level or condition and get back a number or a finished string.
 */
#include "game/jobs/job_rules.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"

namespace lh {
namespace {
constexpr int kRedraws = 11;
const char* const kAdHint =
    " \r\n\r\n <color=green>You can watch an ad to unlock trailer once for free</color>";
}  // namespace

// At rate 10 over 100 km with a level 5 trailer, base is 1000 and the bonus 1000 * 0.1, so the
// offer pays 1100.
float OfferReward(float rate, int km, int trailerLevel) {
    const float base = rate * static_cast<float>(km);
    return base + base * (static_cast<float>(trailerLevel) / 50.0f);
}

std::vector<int> DrawTrailerIndices(int destinations, int unlocked) {
    std::vector<int> drawn;
    drawn.reserve(static_cast<size_t>(destinations) + 1);
    auto draw = [unlocked] { return unlocked > 0 ? Random::Range(0, unlocked) : 0; };
    for (int i = 0; i <= destinations; ++i) {
        int index = draw();
        // The redraw limit is what ends the loop when there are more offers than unlocked trailers
        // and a repeat cannot be avoided.
        for (int redraw = 0;
             redraw < kRedraws && std::find(drawn.begin(), drawn.end(), index) != drawn.end();
             ++redraw) {
            index = draw();
        }
        drawn.push_back(index);
    }
    return drawn;
}

std::string RefusalText(int requiredLevel, bool levelTooLow, bool owned) {
    const std::string level = std::to_string(requiredLevel);
    if (levelTooLow && !owned) {
        return "You need to be Level " + level + " and a trailer suitable for this job" + kAdHint;
    }
    if (levelTooLow) return "You need to be Level " + level + " to get this job" + kAdHint;
    // Reached whenever the level is high enough, so callers should ask only for an offer that is
    // really refused.
    return std::string(
               "You don't own a trailer suitable for this job, you can buy this trailer from "
               "garage") +
           kAdHint;
}

std::string PayPerKmText(float reward, int km) {
    const long long perKm = km > 0 ? static_cast<long long>(reward / static_cast<float>(km)) : 0;
    return "$ " + std::to_string(perKm);
}

std::string CargoDamageText(float trailerDamage) {
    // Rounding the intact share down counts a part percent as damage: 0.875 becomes 87 intact and
    // reads "% 13".
    const long long intact = static_cast<long long>(std::floor(trailerDamage * 100.0f));
    return "% " + std::to_string(100 - intact);
}

int KmLeft(int km, float progress) {
    if (km <= 0) return 0;
    const float k = static_cast<float>(km);
    // For 250 km at 30 percent this is 250 - 2.5 * 30 = 175.
    return static_cast<int>(std::floor(k + k / -100.0f * progress));
}

float CancelPenalty(float reward) { return reward / 5.0f; }

}  // namespace lh
