/*
 * Runs tables of values through the number formatters and the parser of several cultures and
 * compares the exact results. One test joins the two sides: text from FormatGeneral must read back
 * as the same float. The last tests cover how a culture is picked, by locale name, by environment
 * variables or by an override. Those change the process environment, so their fixture saves and
 * restores it.
 */
#include "engine/core/culture.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace lh {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
const char* const kNarrowSpace = "\u202F";

std::string Fr(std::string text) {  // French groups with a narrow no-break space
    // Searching on from the last replacement is enough, because none of the narrow space's UTF-8
    // bytes is a plain space: "10 000" changes at index 2 and the next search finds nothing.
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at)) {
        text.replace(at, 1, kNarrowSpace);
    }
    return text;
}

struct GroupedCase {
    float value;
    const char* english;  // and the invariant culture
    const char* german;
    const char* french;  // ' ' stands for the narrow no-break space
};

// Rounding comes before grouping, so a carry can open a new group: 999.5 becomes 1000 and reads
// "1,000". Halves leave zero on both sides, 2.5 to 3 and -2.5 to -3, where rounding to even would
// give 2 and -2.
TEST(CultureTest, GroupedWholeRoundsHalfAwayFromZeroAndGroups) {
    const GroupedCase cases[] = {
        {10000, "10,000", "10.000", "10 000"},
        {1234.5f, "1,235", "1.235", "1 235"},
        {-500, "-500", "-500", "-500"},
        {999, "999", "999", "999"},
        {999.5f, "1,000", "1.000", "1 000"},
        {2.5f, "3", "3", "3"},
        {-2.5f, "-3", "-3", "-3"},
        {0.5f, "1", "1", "1"},
        {-1234567, "-1,234,567", "-1.234.567", "-1 234 567"},
        // Nothing at all when the value rounds to zero, not even the sign.
        {0.4f, "", "", ""},
        {-0.4f, "", "", ""},
        {0, "", "", ""},
        {0.0001f, "", "", ""},
        // Beyond the int range, and a float's seven significant digits.
        {3e9f, "3,000,000,000", "3.000.000.000", "3 000 000 000"},
        {123456789.0f, "123,456,800", "123.456.800", "123 456 800"},
        {kMax, "340,282,300,000,000,000,000,000,000,000,000,000,000",
         "340.282.300.000.000.000.000.000.000.000.000.000.000",
         "340 282 300 000 000 000 000 000 000 000 000 000 000"},
        // The float just below 1234.5 is seen through seven digits as 1234.500 first.
        {1234.4999f, "1,235", "1.235", "1 235"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN", "NaN"},
        {kInf, "∞", "∞", "∞"},
        {-kInf, "-∞", "-∞", "-∞"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Culture::Invariant().FormatGroupedWhole(c.value), c.english);
        EXPECT_EQ(Culture::English().FormatGroupedWhole(c.value), c.english);
        EXPECT_EQ(Culture::German().FormatGroupedWhole(c.value), c.german);
        EXPECT_EQ(Culture::French().FormatGroupedWhole(c.value), Fr(c.french));
    }
}

// Unlike the whole-number format, this one writes zero out. The rounded value decides the sign:
// -0.001 becomes 0.00 and loses its minus, -500 keeps it.
TEST(CultureTest, GroupedTwoDecimals) {
    const GroupedCase cases[] = {
        {1234.5f, "1,234.50", "1.234,50", "1 234,50"},
        {10000, "10,000.00", "10.000,00", "10 000,00"},
        {-500, "-500.00", "-500,00", "-500,00"},
        {0.4f, "0.40", "0,40", "0,40"},
        {0, "0.00", "0,00", "0,00"},
        {12.345678f, "12.35", "12,35", "12,35"},
        {-0.001f, "0.00", "0,00", "0,00"},  // no sign on a value shown as zero
        {3e9f, "3,000,000,000.00", "3.000.000.000,00", "3 000 000 000,00"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN", "NaN"},
        {-kInf, "-∞", "-∞", "-∞"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Culture::English().FormatGroupedTwoDecimals(c.value), c.english);
        EXPECT_EQ(Culture::German().FormatGroupedTwoDecimals(c.value), c.german);
        EXPECT_EQ(Culture::French().FormatGroupedTwoDecimals(c.value), Fr(c.french));
    }
}

TEST(CultureTest, GeneralIsTheShortestRoundTripText) {
    struct Case {
        float value;
        const char* english;  // the others differ only by the decimal separator
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1000, "1000"},
        {62.5f, "62.5"},
        {1523.75f, "1523.75"},
        {812.4f, "812.4"},
        {-3.25f, "-3.25"},
        {0, "0"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {100000000, "100000000"},
        {123456789.0f, "123456790"},
        {1e9f, "1E+09"},
        {1e10f, "1E+10"},
        {kMax, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-1.5e-7f, "-1.5E-07"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {kInf, "∞"},
        {-kInf, "-∞"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(Culture::English().FormatGeneral(c.value), c.english);
        std::string withComma = c.english;
        if (auto at = withComma.find('.'); at != std::string::npos) withComma[at] = ',';
        EXPECT_EQ(Culture::German().FormatGeneral(c.value), withComma);
        EXPECT_EQ(Culture::French().FormatGeneral(c.value), withComma);
    }
}

TEST(CultureTest, GeneralTextReadsBackAsTheSameFloat) {
    // A spread of bit patterns over the whole float range, both signs.
    for (const Culture& culture : {Culture::English(), Culture::German(), Culture::French()}) {
        // The counter has 64 bits because a 32-bit one could never pass the limit and the loop
        // would not end. The step gives 4093 patterns per culture, and those from 0x80000000 up
        // are negative.
        for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x1003F1u) {
            const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
            const std::string text = culture.FormatGeneral(value);
            const auto back = culture.ParseFloat(text);
            ASSERT_TRUE(back.has_value()) << text;
            // NaN equals nothing, itself included, and the payload bits need not survive the trip
            // through text, so only being NaN is required.
            if (std::isnan(value)) {
                EXPECT_TRUE(std::isnan(*back)) << text;
            } else {
                // Compares bits, since == would let 0 pass for -0.
                EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(value)) << text;
            }
        }
    }
}

// Only the culture's own decimal separator is taken and group separators are refused, so "1,000"
// is nothing in English and 1 in German. Blanks may surround a number but not split it. Digits may
// be missing on one side of the separator, not on both.
TEST(CultureTest, ParseFloatAcceptsOnlyTheCulturesNumbers) {
    struct Case {
        const char* text;
        std::optional<float> english;
        std::optional<float> german;  // French reads as German here
    };
    const std::optional<float> none;
    const Case cases[] = {
        {"1.5", 1.5f, none},
        {"1,5", none, 1.5f},
        {"  -2.25 ", -2.25f, none},
        {"+3", 3.0f, 3.0f},
        {"42", 42.0f, 42.0f},
        {".5", 0.5f, none},
        {",5", none, 0.5f},
        {"5.", 5.0f, none},
        {"1e3", 1000.0f, 1000.0f},
        {"1.5E-2", 0.015f, none},
        {"2,5e+1", none, 25.0f},
        // A saved English "812.4" must not become 8124 under German rules.
        {"812.4", 812.4f, none},
        {"1,000", none, 1.0f},
        {"1.000", 1.0f, none},
        {"1,000.5", none, none},
        {"1e-50", 0.0f, 0.0f},  // too small for a float: zero
        {"1e39", none, none},   // too large: rejected
        {"1e99999999999999999999", none, none},
        {"∞", kInf, kInf},
        {"-∞", -kInf, -kInf},
        {"-Infinity", -kInf, -kInf},
        {"", none, none},
        {"   ", none, none},
        {".", none, none},
        {",", none, none},
        {"-", none, none},
        {"--1", none, none},
        {"abc", none, none},
        {"1.5x", none, none},
        {"1.2.3", none, none},
        {"1 5", none, none},
        {"e5", none, none},
        {"1e", none, none},
        {"1e+", none, none},
        {"0x10", none, none},
        {"inf", none, none},
        {"nan(1)", none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Culture::English().ParseFloat(c.text), c.english);
        EXPECT_EQ(Culture::Invariant().ParseFloat(c.text), c.english);
        EXPECT_EQ(Culture::German().ParseFloat(c.text), c.german);
        EXPECT_EQ(Culture::French().ParseFloat(c.text), c.german);
    }
    // NaN cannot go into the table, as it would never compare equal to the expected value. The
    // fallback 0 is not NaN, so an empty result fails too.
    EXPECT_TRUE(std::isnan(Culture::German().ParseFloat("NaN").value_or(0)));
    EXPECT_EQ(std::bit_cast<uint32_t>(Culture::English().ParseFloat("-0").value()),
              std::bit_cast<uint32_t>(-0.0f));
}

// Language and territory both count: the German, Austrian and Swiss names give three different
// sets of separators. The part after '.' or '@' changes nothing in these rows, nor does letter
// case. A name without a known language falls back to the invariant culture.
TEST(CultureTest, LocaleNamesByLanguage) {
    struct Case {
        const char* locale;
        // Braces give the language, the group separator and the decimal separator, in that order.
        Culture expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", Culture::German()},
        {"de_AT", {"de", "\u00A0", ","}},
        {"de_CH.UTF-8", {"de", "\u2019", "."}},
        {"it_IT.UTF-8", {"it", ".", ","}},
        {"cs_CZ", {"cs", "\u00A0", ","}},
        {"pl_PL.UTF-8", {"pl", "\u00A0", ","}},
        {"nl_NL", {"nl", ".", ","}},
        {"es_ES.UTF-8", {"es", ".", ","}},
        {"de", Culture::German()},
        {"en_US", Culture::English()},
        {"en_GB.UTF-8", Culture::English()},
        {"fr_FR@euro", Culture::French()},
        {"FR_fr", Culture::French()},
        {"C", Culture::Invariant()},
        {"C.UTF-8", Culture::Invariant()},
        {"POSIX", Culture::Invariant()},
        {"", Culture::Invariant()},
        {"xx_YY.UTF-8", Culture::Invariant()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Culture::FromLocaleName(c.locale), c.expected) << c.locale;
    }
}

// Sets the three locale variables for one test and puts the machine's values back after it.
class CultureEnvironmentTest : public ::testing::Test {
  protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    // Copies each value into a string, because the pointer from getenv may go stale once the
    // variable is changed. An unset variable leaves its slot empty.
    CultureEnvironmentTest() {
        for (size_t i = 0; i < 3; ++i) {
            if (const char* value = std::getenv(kVariables[i])) saved_[i] = value;
        }
    }
    // Restores first and resets after, so that the current culture is not left on an override or
    // on a test's variables.
    ~CultureEnvironmentTest() override {
        for (size_t i = 0; i < 3; ++i) Set(kVariables[i], saved_[i]);
        Culture::ResetCurrent();
    }
    // No value removes the variable, while an empty string sets it to empty; the tests need both
    // states.
    static void Set(const char* variable, const std::optional<std::string>& value) {
        if (value) {
            setenv(variable, value->c_str(), 1);
        } else {
            unsetenv(variable);
        }
    }
    static void SetAll(std::optional<std::string> all, std::optional<std::string> numeric,
                       std::optional<std::string> lang) {
        Set("LC_ALL", all);
        Set("LC_NUMERIC", numeric);
        Set("LANG", lang);
    }

  private:
    std::optional<std::string> saved_[3];
};

// LC_ALL goes before LC_NUMERIC, and that before LANG. "C" counts as set: in LC_ALL it gives the
// invariant culture although LANG names German.
TEST_F(CultureEnvironmentTest, FirstSetVariableDecides) {
    const auto none = std::nullopt;
    SetAll("de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(Culture::FromEnvironment(), Culture::German());
    SetAll("", "fr_FR.UTF-8", "en_US.UTF-8");  // empty counts as unset
    EXPECT_EQ(Culture::FromEnvironment(), Culture::French());
    SetAll(none, none, "de_CH.UTF-8");
    EXPECT_EQ(Culture::FromEnvironment(), (Culture{"de", "\u2019", "."}));
    SetAll("C", none, "de_DE.UTF-8");
    EXPECT_EQ(Culture::FromEnvironment(), Culture::Invariant());
    SetAll(none, none, none);
    EXPECT_EQ(Culture::FromEnvironment(), Culture::Invariant());
}

TEST_F(CultureEnvironmentTest, OverrideWinsUntilReset) {
    SetAll(std::nullopt, std::nullopt, "de_DE.UTF-8");
    // Needed after the variables change, so that a culture chosen earlier does not answer in their
    // place.
    Culture::ResetCurrent();
    EXPECT_EQ(Culture::Current(), Culture::German());
    Culture::SetCurrent(Culture::English());
    EXPECT_EQ(Culture::Current(), Culture::English());
    Culture::ResetCurrent();
    EXPECT_EQ(Culture::Current(), Culture::German());
}

}  // namespace
}  // namespace lh
