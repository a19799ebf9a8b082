#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lh {

// Money and count texts for every screen, and the level curve.
struct RavoTools {
    // "€ " and the amount in whole euros, or with two decimals when showDecimal is true.
    // Exactly 0 is always "€ 0,00"; an amount that rounds to 0 euros shows no digits ("€ ").
    static std::string MoneyStr(float val, std::optional<bool> showDecimal = std::nullopt);
    // A count in whole numbers with digit groups; exactly 0 is always "0,00".
    static std::string NumberStr(float val);
    // Experience needed to complete level lvl and reach the next.
    static int32_t XpToLevelUp(int32_t lvl);
};

}  // namespace lh
