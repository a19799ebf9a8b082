/*
 * Checks the payout arithmetic as plain functions, with no scene or store. A table of deliveries
 * covers money, experience and cargo damage, and separate tests cover the carry-over of experience
 * into levels and the text for a time span.
 */
#include "game/jobs/payout.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lh {
namespace {

struct PayoutCase {
    const char* name;
    float reward, condition;
    bool autoPark;
    float damage, money, xp;
};

class Payouts : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(Payouts, PayRewardBonusLessCargoDamage) {
    const PayoutCase& c = GetParam();
    const Payout p = ComputePayout(c.reward, c.condition, c.autoPark);
    EXPECT_NEAR(p.damage, c.damage, 0.01f);
    EXPECT_NEAR(p.damageXp, c.damage / 3, 0.01f);
    EXPECT_NEAR(p.money, c.money, 0.01f);
    EXPECT_NEAR(p.xp, c.xp, 0.01f);
    EXPECT_FLOAT_EQ(p.park, c.autoPark ? 0 : 100);
}

// Full damage costs a fifth of the reward. At condition 0.5 that is half of 600, so 3000 + 100 for
// parking - 300 = 2800, and the experience is 500 + 100 - 100 = 500. A condition below 0 costs no
// more than 0 does.
INSTANTIATE_TEST_SUITE_P(
    Deliveries, Payouts,
    ::testing::Values(PayoutCase{"AutoParkIntact", 3000, 1, true, 0, 3000, 500},
                      PayoutCase{"ParkedHalfDamaged", 3000, 0.5f, false, -300, 2800, 500},
                      PayoutCase{"Wrecked", 3000, 0, true, -600, 2400, 300},
                      PayoutCase{"BeyondWreckedStillAFifth", 3000, -0.7f, false, -600, 2500, 400}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ApplyExperience, KeepsTheOldCapForEveryLevelGained) {
    const LevelUp up = ApplyExperience(900, 2350.4f, 1000);
    EXPECT_EQ(up.levels, 3);
    EXPECT_EQ(up.xp, 250);
    // 100 + 500.9 gives 600, so the fraction is dropped, not rounded up.
    const LevelUp none = ApplyExperience(100, 500.9f, 1000);
    EXPECT_EQ(none.levels, 0);
    EXPECT_EQ(none.xp, 600);
    const LevelUp exact = ApplyExperience(500, 500, 1000);
    EXPECT_EQ(exact.levels, 1);
    EXPECT_EQ(exact.xp, 0);
    // A cap read from a damaged store never divides by zero.
    EXPECT_EQ(ApplyExperience(10, 5, 0).levels, 0);
}

TEST(DurationText, DaysHoursAndMinutesOfTheSpan) {
    // One minute is 600 million units, so a unit is 100 nanoseconds. The 5 extra units below are
    // far less than a minute and must not show.
    constexpr int64_t kMinute = 600'000'000;
    EXPECT_EQ(DurationText((5 * 60 + 12) * kMinute), "0d 5h 12m");
    EXPECT_EQ(DurationText((2 * 24 * 60 + 23 * 60 + 59) * kMinute + 5), "2d 23h 59m");
    EXPECT_EQ(DurationText(-3 * kMinute), "0d 0h 0m") << "a clock set back reads as no time";
}

}  // namespace
}  // namespace lh
