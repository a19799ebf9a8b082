/*
 * Isolates one tag's decimal digit in the counter, then advances or clears it without touching the
 * other digits.
 */
#include "game/ads/counting_pacer.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"

namespace lh {

bool CountPacedRequest(int64_t& counter, int countTag, int showCount, std::string_view label) {
    if (countTag < 1 || countTag > 9) {
        Log::Error("统计必须在1-9之间");
        return false;
    }
    int64_t weight = 1;
    for (int i = 0; i < countTag; ++i) weight *= 10;
    const int64_t digit = (counter % (weight * 10)) / weight;

    std::string line(label);
    line += std::to_string(counter);
    line += "  当前统计标志位：";
    line += std::to_string(countTag);
    line += "  当前次数：";
    line += std::to_string(digit);
    Log::Info(line);

    // With tag 1 and show count 3 the counter goes 0, 10, 20; the third request finds digit 2,
    // resets it and returns true.
    if (digit + 1 < std::min(showCount, 10)) {
        counter += weight;
        return false;
    }
    counter -= digit * weight;
    return true;
}

}  // namespace lh
