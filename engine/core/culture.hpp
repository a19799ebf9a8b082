#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace lh {

// The number conventions of a culture, and the few number texts the game shows with them.
// The separators come from ICU's locale data; the formatting is done here rather than through
// the C or C++ locale, which depend on which locales the device has installed and are
// process-wide state.
struct Culture {
    std::string name;              // language code, "" for the invariant culture
    std::string groupSeparator;    // between groups of three digits
    std::string decimalSeparator;  // before the fraction

    static Culture Invariant();  // behaves as English
    static Culture English();
    static Culture German();
    static Culture French();

    // The culture of a POSIX locale name such as "de_DE.UTF-8": ICU's separators for that
    // language and country. "C", "POSIX" and languages ICU has no data for give the invariant
    // culture.
    static Culture FromLocaleName(std::string_view locale);
    // The first of LC_ALL, LC_NUMERIC and LANG that is set and not empty decides.
    static Culture FromEnvironment();

    // The device's current culture: the environment's, unless overridden.
    static const Culture& Current();
    static void SetCurrent(Culture culture);
    // Drops an override and reads the environment again.
    static void ResetCurrent();

    // Rounded to a whole number (half away from zero), digits grouped: 10000 -> "10,000".
    // A value that rounds to 0 gives no digits at all (""), so no sign either.
    std::string FormatGroupedWhole(float value) const;
    // Grouped with two decimals: 1234.5 -> "1,234.50".
    std::string FormatGroupedTwoDecimals(float value) const;
    // The shortest text that reads back as the same float: 0.1f -> "0.1", 1e10f -> "1E+10".
    std::string FormatGeneral(float value) const;
    // Reads a float written with this culture's decimal separator (no group separators).
    // Surrounding blanks are allowed; anything else that is not a number gives nullopt.
    std::optional<float> ParseFloat(std::string_view text) const;

    bool operator==(const Culture&) const = default;
};

}  // namespace lh
