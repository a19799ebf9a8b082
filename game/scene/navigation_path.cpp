/*
 * Counts route listings by comparing city names instead of enum values; a repeated entry or a
 * repeated city each adds one.
 */
#include "game/scene/navigation_path.hpp"

namespace lh {

int NavigationPath::MatchCount(std::string_view from, std::string_view to) const {
    int count = 0;
    for (const auto& entry : NavigateTo) {
        if (Custom::CityName(entry.From) != from) continue;
        for (auto city : entry.To) {
            if (Custom::CityName(city) == to) ++count;
        }
    }
    return count;
}

}  // namespace lh
