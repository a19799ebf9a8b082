/*
 * Checks both directions of the route progress text, in which each entry is written as name:True
 * or False:length and closed by a bar. Writing must give the same text under every locale tried,
 * while reading takes a culture and copes with numbers written under another one. Damaged fields
 * must fall back to false or 0 with an error line, without losing the entries after them. A last
 * test joins the two halves and expects the values back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/culture.hpp"
#include "game/scene/nav_record.hpp"
#include "tests/support/store_fixture.hpp"

namespace lh::test {
namespace {

// Whatever the device's language: a record saved under one culture reads under any other.
TEST(NavRecord, WritesEveryEntryInTheInvariantNumberFormat) {
    const std::vector<NavPercentage> entries{{"MunichExit(Clone)", true, 812.4f},
                                             {"RoadMunichNuremberg(Clone)", false, 1523.75f}};
    // Several of these locales use a decimal comma, so a writer that followed the current culture
    // would give 812,4 and fail.
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "it_IT", "cs_CZ"}) {
        Culture::SetCurrent(Culture::FromLocaleName(locale));
        EXPECT_EQ(FormatNavRecord(entries),
                  "MunichExit(Clone):True:812.4|RoadMunichNuremberg(Clone):False:1523.75|")
            << locale;
    }
    // The current culture is shared state that would otherwise stay at the last locale of the loop
    // for the tests that run afterwards.
    Culture::ResetCurrent();
    // No entries give an empty text, without even a lone bar.
    EXPECT_EQ(FormatNavRecord({}), "");
}

// One input text, the culture it is read under and what must come out, including the entries that
// fall back to false or 0.
struct ReadCase {
    const char* name;
    const char* record;
    Culture culture;
    std::vector<NavPercentage> expected;
    const char* line;  // the first error line, "" for none
};

class NavRecordRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NavRecordRead, ReadsWhatItCanAndGivesFalseOrZeroForTheRest) {
    const ReadCase& c = GetParam();
    // Set up before the parse so that the lines reported during it are collected.
    ErrorLines errors;
    std::vector<NavPercentage> read;
    ParseNavRecord(c.record, c.culture, read);
    // Stops the test on a wrong count, because the loop below uses the same index for both lists.
    ASSERT_EQ(read.size(), c.expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Name, c.expected[i].Name) << i;
        EXPECT_EQ(read[i].Completed, c.expected[i].Completed) << i;
        EXPECT_EQ(read[i].Lenght, c.expected[i].Lenght) << i;
    }
    // Only the first error is compared. In the garbled case both "Yes" and "abc" are unusable, and
    // the line about "Yes" has to come first because the fields are read from left to right.
    EXPECT_EQ(errors.lines().empty() ? "" : errors.lines()[0], c.line);
}

// The crossed cultures are the delicate ones: "812,4" read under English must give 812.4, not 8124
// with the comma taken as a thousands mark, and "812.4" under German must not lose its point
// either. A text without its closing bar must give 15 for B, not 1 with the last digit cut off as
// if it were the bar. NaN, infinity and negative lengths all become 0, so they cannot spoil a
// total later, and entry B is still read after a broken entry A.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavRecordRead,
    ::testing::Values(
        ReadCase{"Empty", "", Culture::English(), {}, ""},
        ReadCase{"Two",
                 "A(Clone):True:812.4|B(Clone):False:1523.75|",
                 Culture::English(),
                 {{"A(Clone)", true, 812.4f}, {"B(Clone)", false, 1523.75f}},
                 ""},
        ReadCase{"AnyCase",
                 "A:true:1|B:FALSE:2|",
                 Culture::English(),
                 {{"A", true, 1}, {"B", false, 2}},
                 ""},
        ReadCase{"German", "A:True:812,4|", Culture::German(), {{"A", true, 812.4f}}, ""},
        // Written by an older version under one culture, read under another.
        ReadCase{"EnglishReadUnderGerman",
                 "A:True:812.4|",
                 Culture::German(),
                 {{"A", true, 812.4f}},
                 ""},
        ReadCase{"GermanReadUnderEnglish",
                 "A:True:812,4|B:False:1E+10|",
                 Culture::English(),
                 {{"A", true, 812.4f}, {"B", false, 1e10f}},
                 ""},
        ReadCase{"FrenchReadUnderItalian",
                 "A:True:0,1|",
                 Culture::FromLocaleName("it_IT"),
                 {{"A", true, 0.1f}},
                 ""},
        // The closing bar missing: the last entry keeps its last character, and it is said.
        ReadCase{"NoClosingBar",
                 "A:True:812.4|B:False:15",
                 Culture::English(),
                 {{"A", true, 812.4f}, {"B", false, 15}},
                 "Route progress: the record does not end with \"|\"; its last entry is read as it "
                 "stands"},
        ReadCase{"NaNLength",
                 "A:True:NaN|B:True:7|",
                 Culture::English(),
                 {{"A", true, 0}, {"B", true, 7}},
                 "Route progress: \"NaN\" is not a length; 0 is used"},
        ReadCase{"InfiniteLength",
                 "A:False:Infinity|",
                 Culture::English(),
                 {{"A", false, 0}},
                 "Route progress: \"Infinity\" is not a length; 0 is used"},
        ReadCase{"NegativeLength",
                 "A:False:-20|",
                 Culture::English(),
                 {{"A", false, 0}},
                 "Route progress: \"-20\" is not a length; 0 is used"},
        ReadCase{"Garbled",
                 "A:Yes:abc|B:False:3000|",
                 Culture::English(),
                 {{"A", false, 0}, {"B", false, 3000}},
                 "Route progress: \"Yes\" is not True or False"},
        ReadCase{"TooFewFields",
                 "A|B:True:5|",
                 Culture::English(),
                 {{"A", false, 0}, {"B", true, 5}},
                 "Route progress: entry \"A\" has fewer than three fields"}),
    [](const auto& p) { return std::string(p.param.name); });

// The lengths are picked for their text forms: 0.1 has no exact binary value, 1e10 is large enough
// for an exponent and 0 is the fallback value too. They are compared for equality, so the writer
// must keep enough digits for a float to come back unchanged under each culture.
TEST(NavRecord, ReadsBackWhatItWrote) {
    const std::vector<NavPercentage> entries{
        {"X", true, 0.1f}, {"Y", false, 1e10f}, {"Z", false, 0}};
    for (const Culture& culture : {Culture::English(), Culture::German(), Culture::French()}) {
        std::vector<NavPercentage> read;
        ParseNavRecord(FormatNavRecord(entries), culture, read);
        ASSERT_EQ(read.size(), entries.size()) << culture.name;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].Name, entries[i].Name);
            EXPECT_EQ(read[i].Completed, entries[i].Completed);
            EXPECT_EQ(read[i].Lenght, entries[i].Lenght) << culture.name;
        }
    }
}

}  // namespace
}  // namespace lh::test
