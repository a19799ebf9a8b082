#include "game/save/ravo_tools.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/culture.hpp"

namespace lh {

std::string RavoTools::MoneyStr(float val, std::optional<bool> showDecimal) {
    // Zero has a fixed text whatever the culture.
    if (val == 0) return "€ 0,00";
    const Culture& culture = Culture::Current();
    std::string text("€ ");
    text += showDecimal.value_or(false) ? culture.FormatGroupedTwoDecimals(val)
                                        : culture.FormatGroupedWhole(val);
    return text;
}

std::string RavoTools::NumberStr(float val) {
    if (val == 0) return "0,00";
    return Culture::Current().FormatGroupedWhole(val);
}

int32_t RavoTools::XpToLevelUp(int32_t lvl) {
    // A level read from a damaged store may be anything: hold the curve inside the int range
    // rather than let it wrap round to a negative need.
    const int64_t xp = 200 * static_cast<int64_t>(lvl) + 800;
    return static_cast<int32_t>(std::clamp<int64_t>(xp, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace lh
