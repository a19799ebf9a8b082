#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/culture.hpp"
#include "game/scene/nav_record.hpp"
#include "tests/support/store_fixture.hpp"

namespace lh::test {
namespace {

TEST(NavRecord, WritesEveryEntryInTheCulturesNumberFormat) {
    const std::vector<NavPercentage> entries{{"MunichExit(Clone)", true, 812.4f},
                                             {"RoadMunichNuremberg(Clone)", false, 1523.75f}};
    EXPECT_EQ(FormatNavRecord(entries, Culture::English()),
              "MunichExit(Clone):True:812.4|RoadMunichNuremberg(Clone):False:1523.75|");
    EXPECT_EQ(FormatNavRecord(entries, Culture::German()),
              "MunichExit(Clone):True:812,4|RoadMunichNuremberg(Clone):False:1523,75|");
    EXPECT_EQ(FormatNavRecord({}, Culture::English()), "");
}

struct ReadCase {
    const char* name;
    const char* record;
    Culture culture;
    std::vector<NavPercentage> expected;
    bool errors;
};

class NavRecordRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NavRecordRead, ReadsWhatItCanAndGivesFalseOrZeroForTheRest) {
    const ReadCase& c = GetParam();
    ErrorLines errors;
    std::vector<NavPercentage> read;
    ParseNavRecord(c.record, c.culture, read);
    ASSERT_EQ(read.size(), c.expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Name, c.expected[i].Name) << i;
        EXPECT_EQ(read[i].Completed, c.expected[i].Completed) << i;
        EXPECT_EQ(read[i].Lenght, c.expected[i].Lenght) << i;
    }
    EXPECT_EQ(!errors.lines().empty(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavRecordRead,
    ::testing::Values(
        ReadCase{"Empty", "", Culture::English(), {}, false},
        ReadCase{"Two", "A(Clone):True:812.4|B(Clone):False:1523.75|", Culture::English(),
                 {{"A(Clone)", true, 812.4f}, {"B(Clone)", false, 1523.75f}}, false},
        ReadCase{"AnyCase", "A:true:1|B:FALSE:2|", Culture::English(),
                 {{"A", true, 1}, {"B", false, 2}}, false},
        ReadCase{"German", "A:True:812,4|", Culture::German(), {{"A", true, 812.4f}}, false},
        // A record written under English and read under German: the length is unreadable.
        ReadCase{"CultureChanged", "A:True:812.4|", Culture::German(), {{"A", true, 0}}, true},
        ReadCase{"Garbled", "A:Yes:abc|B:False:3000|", Culture::English(),
                 {{"A", false, 0}, {"B", false, 3000}}, true},
        ReadCase{"TooFewFields", "A|B:True:5|", Culture::English(),
                 {{"A", false, 0}, {"B", true, 5}}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NavRecord, ReadsBackWhatItWrote) {
    const std::vector<NavPercentage> entries{{"X", true, 0.1f}, {"Y", false, 1e10f}, {"Z", false, 0}};
    for (const Culture& culture : {Culture::English(), Culture::German(), Culture::French()}) {
        std::vector<NavPercentage> read;
        ParseNavRecord(FormatNavRecord(entries, culture), culture, read);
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
