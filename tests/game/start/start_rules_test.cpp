/*
 * Checks three small rules of the start screen without loading a scene: load progress to label and
 * bar, benchmark score to quality band, and typed name to saved name. Each rule has a table of
 * rows, and each row runs as a test of its own. The row's name becomes the test's suffix, so it
 * must be unique within its table and free of spaces and punctuation.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/start/load_progress.hpp"
#include "game/start/player_name.hpp"
#include "game/start/quality_band.hpp"

namespace lh::test {
namespace {

struct ProgressCase {
    const char* name;
    float progress;
    int percent;
    float slider;
};
class LoadProgress : public ::testing::TestWithParam<ProgressCase> {};

// The label adds 11 and stops at 99; the bar runs 0.15 ahead.
TEST_P(LoadProgress, LabelAndBar) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(LoadPercent(c.progress), c.percent);
    EXPECT_FLOAT_EQ(LoadSliderValue(c.progress), c.slider);
}
// Half way gives 50 + 11 = 61. At 0.88 the sum reaches 99 exactly, and at 0.9 it would be 101 but
// is held at 99. The bar has no such cap: a finished load gives 1.15.
INSTANTIATE_TEST_SUITE_P(Cases, LoadProgress,
                         ::testing::Values(ProgressCase{"Start", 0, 11, 0.15f},
                                           ProgressCase{"Half", 0.5f, 61, 0.65f},
                                           ProgressCase{"Capped", 0.88f, 99, 1.03f},
                                           ProgressCase{"PastTheCap", 0.9f, 99, 1.05f},
                                           ProgressCase{"Done", 1, 99, 1.15f}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct BandCase {
    const char* name;
    float score;
    const char* quality;
};
class ScoreBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(ScoreBands, EveryScoreHasABand) {
    EXPECT_EQ(QualityBandForScore(GetParam().score).quality, GetParam().quality);
}
// The upper edge of Low is inclusive, so 12 is Low and 12.001 is already Medium. High starts at
// exactly 16, and everything between 15 and 16 counts as Medium, which leaves no gap.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreBands,
                         ::testing::Values(BandCase{"Zero", 0, "Low"},
                                           BandCase{"Exactly12", 12, "Low"},
                                           BandCase{"JustAbove12", 12.001f, "Medium"},
                                           BandCase{"Exactly15", 15, "Medium"},
                                           BandCase{"Between15And16", 15.5f, "Medium"},
                                           BandCase{"JustBelow16", 15.999f, "Medium"},
                                           BandCase{"Exactly16", 16, "High"},
                                           BandCase{"Top", 30, "High"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct NameCase {
    const char* name;
    const char* typed;
    const char* saved;
};
class PlayerName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerName, IsSavedClean) { EXPECT_EQ(CleanPlayerName(GetParam().typed), GetParam().saved); }
// Markup and spaces go before the test for an empty name, so "<b></b>" ends as Guest. The limit
// counts characters, not bytes: the 17 umlaut letters keep 16, although each takes two bytes in
// UTF-8. Cutting "Fifteen letters Z" at 16 leaves a space at the end, so trimming must also follow
// the cut, giving 15 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerName,
    ::testing::Values(NameCase{"Plain", "Anna", "Anna"}, NameCase{"Empty", "", "Guest"},
                      NameCase{"OnlySpaces", "   \t ", "Guest"},
                      NameCase{"Trimmed", "  Anna Berg  ", "Anna Berg"},
                      NameCase{"ColourTags", "<color=red>Bob</color>", "Bob"},
                      NameCase{"OnlyMarkup", "<b></b>", "Guest"},
                      NameCase{"LoneBracketKept", "a<3", "a<3"},
                      NameCase{"ControlCharacters", "An\nna\x01", "Anna"},
                      NameCase{"CappedAt16", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
                      NameCase{"CappedWithinWholeCharacters", "ÄÖÜäöüßÄÖÜäöüßÄÖÜ",
                               "ÄÖÜäöüßÄÖÜäöüßÄÖ"},
                      NameCase{"CutAtASpace", "Fifteen letters Z", "Fifteen letters"}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace lh::test
