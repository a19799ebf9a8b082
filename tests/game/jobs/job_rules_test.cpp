/*
 * Checks the arithmetic and the texts behind the job board on plain values, without loading a
 * scene. Each rule is called directly and its result held against figures worked out by hand. The
 * rules that use chance get a fixed seed and are then judged by range, count and content, not by
 * an exact sequence.
 */
#include "game/jobs/job_rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/random.hpp"

namespace lh {
namespace {

// The figures fit kilometres * rate * (1 + level / 50). Here 300 * 1.2 is 360, which gives 2880 at
// a rate of 8 and 4356 at 12.1.
TEST(OfferReward, ThreeHundredKilometresWithALevelTenTrailerPayWithinTheRateBounds) {
    EXPECT_FLOAT_EQ(OfferReward(kMinRate, 300, 10), 2880.0f);
    EXPECT_FLOAT_EQ(OfferReward(kMaxRate, 300, 10), 4356.0f);
    // Real division: a level-1 trailer still adds its fiftieth.
    EXPECT_FLOAT_EQ(OfferReward(10, 100, 1), 1020.0f);
}

TEST(DrawTrailerIndices, OneMoreDrawThanDestinationsWithinTheUnlockedTrailers) {
    Random::InitState(3);
    for (int unlocked : {0, 1, 2, 12}) {
        for (int destinations : {0, 1, 8}) {
            const auto drawn = DrawTrailerIndices(destinations, unlocked);
            ASSERT_EQ(drawn.size(), static_cast<size_t>(destinations + 1));
            for (int index : drawn) {
                EXPECT_GE(index, 0);
                // With nothing unlocked the range is still one wide, so index 0 is drawn rather
                // than the range being empty.
                EXPECT_LT(index, std::max(unlocked, 1)) << unlocked << " unlocked";
            }
        }
    }
    const auto single = DrawTrailerIndices(8, 1);
    // Eight destinations make nine draws, and with a single trailer each of them can only be 0.
    EXPECT_EQ(std::count(single.begin(), single.end(), 0), 9)
        << "one unlocked trailer carries every offer";
}

TEST(ShuffleInPlace, KeepsEveryDestinationOnce) {
    Random::InitState(11);
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    ShuffleInPlace(items);
    // Sorting a copy removes the order, so a lost or doubled entry shows up whatever the shuffle
    // did.
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Empty and single-element lists have nothing to swap and must come through unchanged.
    std::vector<int> none;
    ShuffleInPlace(none);
    std::vector<int> one{4};
    ShuffleInPlace(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST(RefusalText, NamesWhatIsMissingWithTheAdHint) {
    const std::string hint =
        " \r\n\r\n <color=green>You can watch an ad to unlock trailer once for free</color>";
    // The second argument says the level is too low, the third that the trailer is owned. The
    // three calls cover both missing, level only and trailer only.
    EXPECT_EQ(RefusalText(7, true, false),
              "You need to be Level 7 and a trailer suitable for this job" + hint);
    EXPECT_EQ(RefusalText(7, true, true), "You need to be Level 7 to get this job" + hint);
    EXPECT_EQ(
        RefusalText(1, false, false),
        "You don't own a trailer suitable for this job, you can buy this trailer from garage" +
            hint);
}

struct PanelCase {
    // Becomes part of the test's name, for which GoogleTest wants letters, digits and underscores
    // only.
    const char* name;
    float value;
    std::string text;
};

class CargoDamageTexts : public ::testing::TestWithParam<PanelCase> {};

TEST_P(CargoDamageTexts, ShowTheDamageInWholePercent) {
    // The value is the cargo's condition: 0.374 leaves a damage of 62.6, rounded to 63. Below zero
    // nothing is clamped, so -0.5 gives 150.
    EXPECT_EQ(CargoDamageText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Conditions, CargoDamageTexts,
                         ::testing::Values(PanelCase{"Intact", 1.0f, "% 0"},
                                           PanelCase{"Worn", 0.374f, "% 63"},
                                           PanelCase{"Wrecked", 0.0f, "% 100"},
                                           PanelCase{"BeyondWrecked", -0.5f, "% 150"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PayPerKmText, WholeEurosPerKilometreAndNothingWithoutDistance) {
    EXPECT_EQ(PayPerKmText(3000, 250), "$ 12");
    // A distance of zero or less is answered before dividing.
    EXPECT_EQ(PayPerKmText(3000, 0), "$ 0");
    EXPECT_EQ(PayPerKmText(3000, -5), "$ 0");
}

TEST(KmLeft, ScalesTheJobsKilometresByWhatIsLeftOfTheRoute) {
    // 62.5 percent is done, so 37.5 percent of 400 is left: 150.
    EXPECT_EQ(KmLeft(400, 62.5f), 150);
    EXPECT_EQ(KmLeft(400, 0), 400);
    EXPECT_EQ(KmLeft(190, 100), 0);
    EXPECT_EQ(KmLeft(0, 50), 0);
}

TEST(CancelPenalty, IsAFifthOfTheReward) { EXPECT_FLOAT_EQ(CancelPenalty(3000), 600.0f); }

}  // namespace
}  // namespace lh
