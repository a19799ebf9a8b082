#include "game/save/ravo_tools.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/culture.hpp"
#include "game/save/prefs.hpp"
#include "support/store_fixture.hpp"

namespace lh {
namespace {

// Each test chooses its culture; the device's comes back afterwards.
class RavoToolsTest : public test::StoreFixture {
  protected:
    ~RavoToolsTest() override { Culture::ResetCurrent(); }
};

TEST_F(RavoToolsTest, MoneyAndNumberTextsUnderEachCulture) {
    struct Case {
        Culture culture;
        float value;
        const char* money;          // no preference, or decimals refused
        const char* moneyDecimals;  // decimals asked for
        const char* number;
    };
    const std::string nnbsp = "\u202F";
    const Culture en = Culture::English(), de = Culture::German(), fr = Culture::French(),
                  inv = Culture::Invariant();
    const Case cases[] = {
        // Exactly zero has one fixed text, with a comma, under every culture.
        {en, 0, "€ 0,00", "€ 0,00", "0,00"},
        {de, 0, "€ 0,00", "€ 0,00", "0,00"},
        {fr, 0, "€ 0,00", "€ 0,00", "0,00"},
        {inv, -0.0f, "€ 0,00", "€ 0,00", "0,00"},
        // Rounds to no euros at all: no digits.
        {en, 0.4f, "€ ", "€ 0.40", ""},
        {de, 0.4f, "€ ", "€ 0,40", ""},
        {en, -500, "€ -500", "€ -500.00", "-500"},
        {de, -500, "€ -500", "€ -500,00", "-500"},
        {en, 10000, "€ 10,000", "€ 10,000.00", "10,000"},
        {de, 10000, "€ 10.000", "€ 10.000,00", "10.000"},
        {inv, 10000, "€ 10,000", "€ 10,000.00", "10,000"},
        {en, 1234.5f, "€ 1,235", "€ 1,234.50", "1,235"},
        {de, 1234.5f, "€ 1.235", "€ 1.234,50", "1.235"},
        {en, 3e9f, "€ 3,000,000,000", "€ 3,000,000,000.00", "3,000,000,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.culture.name + " " + std::to_string(c.value));
        Culture::SetCurrent(c.culture);
        EXPECT_EQ(RavoTools::MoneyStr(c.value), c.money);
        EXPECT_EQ(RavoTools::MoneyStr(c.value, false), c.money);
        EXPECT_EQ(RavoTools::MoneyStr(c.value, true), c.moneyDecimals);
        EXPECT_EQ(RavoTools::NumberStr(c.value), c.number);
    }
    Culture::SetCurrent(fr);
    EXPECT_EQ(RavoTools::MoneyStr(10000), "€ 10" + nnbsp + "000");
    EXPECT_EQ(RavoTools::MoneyStr(1234.5f, true), "€ 1" + nnbsp + "234,50");
}

TEST_F(RavoToolsTest, XpToLevelUpFollowsTheLevelCurve) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 800},
        {1, 1000},
        {2, 1200},
        {10, 2800},
        {-4, 0},
        // A damaged store may hold any level: the need stays at the int range's ends.
        {kMax, kMax},
        {kMin, kMin},
    };
    for (const auto& [level, xp] : cases) EXPECT_EQ(RavoTools::XpToLevelUp(level), xp) << level;
}

TEST_F(RavoToolsTest, PrefsXpToLevelUpUsesTheSavedLevel) {
    EXPECT_EQ(Prefs::XpToLevelUp(), 1000);  // a fresh installation is level 1
    Prefs::SetLevel(10);
    EXPECT_EQ(Prefs::XpToLevelUp(), 2800);
}

}  // namespace
}  // namespace lh
