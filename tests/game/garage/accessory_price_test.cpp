/*
 * Feeds printed prices to ReadAccessoryPrice and compares the number it reads, or its refusal.
 * Currency signs, blanks and thousands marks are skipped, while letters, a minus or a foreign
 * currency make it refuse.
 */
#include "game/garage/accessory_price.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lh {
namespace {

// An empty expected value stands for a refusal, which keeps it apart from a real price of 0.
struct PriceCase {
    const char* name;
    const char* printed;
    std::optional<float> expected;
};

class AccessoryPrice : public ::testing::TestWithParam<PriceCase> {};

TEST_P(AccessoryPrice, ReadsWholeEurosOrRefuses) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(ReadAccessoryPrice(c.printed), c.expected) << c.printed;
}

// Dot and comma both group thousands, so "1.500" is 1500 and not 1.5. The signs are written as
// UTF-8 bytes, and some literals are split because a hex escape would swallow the digits that
// follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessoryPrice,
    ::testing::Values(PriceCase{"EuroDotThousands", "\xE2\x82\xAC 1.500", 1500.0f},
                      PriceCase{"EuroCommaThousands", "\xE2\x82\xAC 1,200", 1200.0f},
                      PriceCase{"DollarAfter", "800 $", 800.0f},
                      PriceCase{"NoBreakSpace",
                                "\xE2\x82\xAC\xC2\xA0"
                                "2.000",
                                2000.0f},
                      PriceCase{"NarrowNoBreakSpace",
                                "1\xE2\x80\xAF"
                                "000 \xE2\x82\xAC",
                                1000.0f},
                      PriceCase{"Blanks", "  950\t", 950.0f},
                      PriceCase{"Zero", "\xE2\x82\xAC 0", 0.0f},
                      PriceCase{"Empty", "", std::nullopt},
                      PriceCase{"OnlySigns", "\xE2\x82\xAC ,.", std::nullopt},
                      PriceCase{"Word", "Free", std::nullopt},
                      PriceCase{"Negative", "\xE2\x82\xAC -500", std::nullopt},
                      PriceCase{"TrailingLetters", "1500k", std::nullopt},
                      PriceCase{"OtherCurrency", "\xC2\xA3 300", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lh
