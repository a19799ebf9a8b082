/*
 * Strips separators, currency signs and blanks from a printed price, then demands that everything
 * left parses as one number.
 */
#include "game/garage/accessory_price.hpp"

#include <charconv>
#include <cstdint>
#include <string>

namespace lh {
namespace {

// What a printed price may hold besides its digits. Multi-byte ones are UTF-8.
constexpr std::string_view kIgnored[] = {
    ",",
    ".",
    "$",
    "\xE2\x82\xAC" /* € */,
    " ",
    "\t",
    "\n",
    "\r",
    "\xC2\xA0" /* no-break space */,
    "\xE2\x80\xAF" /* narrow no-break space */,
    "\xE2\x80\x89" /* thin space */,
};

}  // namespace

std::optional<float> ReadAccessoryPrice(std::string_view printed) {
    std::string digits;
    digits.reserve(printed.size());
    while (!printed.empty()) {
        bool skipped = false;
        // Signs are matched as whole byte sequences; any other byte is kept and makes the parse
        // fail later.
        for (std::string_view ignored : kIgnored) {
            if (printed.starts_with(ignored)) {
                printed.remove_prefix(ignored.size());
                skipped = true;
                break;
            }
        }
        if (skipped) continue;
        digits.push_back(printed.front());
        printed.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // "€ 1.500" gives 1500, but "12a" stops before the end, "-5" is negative and a number beyond
    // int64 reports an error: all three give none.
    if (error != std::errc() || stop != end || value < 0) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace lh
