/*
 * Keeps a fixed table of quality levels and the index of the selected one. SetQualityLevel limits
 * the index to the table, which lets current() look it up without a check. The -1 that IndexOf
 * gives for an unknown name, if passed on, is logged and selects level 0.
 */
#include "engine/render/quality_settings.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace lh {

// The table is built on the first call and never changed, so returned references stay usable while
// the program runs.
const std::vector<QualityLevel>& QualitySettings::levels() {
    // Cheapest first; the game's presets pick 0, 3 and 6.
    static const std::vector<QualityLevel> table{
        {"Lowest", false, 0, 0, 2, 0},   {"Lower", false, 0, 1, 1, 0},
        {"Low", false, 40, 1, 1, 0},     {"Medium", true, 60, 2, 0, 0},
        {"High", true, 100, 2, 0, 2},    {"Higher", true, 150, 3, 0, 4},
        {"Highest", true, 200, 4, 0, 4},
    };
    return table;
}

void QualitySettings::SetQualityLevel(int index) {
    // Seven rows make the last index 6, so a request for 9 selects 6.
    const int last = static_cast<int>(levels().size()) - 1;
    if (index < 0 || index > last) {
        Log::Error("QualitySettings: no level " + std::to_string(index));
        index = index < 0 ? 0 : last;
    }
    current_ = index;
}

int QualitySettings::IndexOf(std::string_view name) {
    const auto& all = levels();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const QualityLevel& QualitySettings::current() { return levels()[static_cast<size_t>(current_)]; }

}  // namespace lh
