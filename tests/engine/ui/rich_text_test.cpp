/*
 * Feeds markup strings to the rich text parser and compares the lines of coloured runs it returns.
 * The table covers accepted tags, tags that stay as text, and line breaks; the separate tests
 * cover parsing with tags off and colour names.
 */
#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>
#include "tests/support/case_name.hpp"

namespace lh {
namespace {

const Color kBase{1, 1, 1, 1};
// Both the name green and the hex form #008000 must parse to this value.
const Color kGreen = Color::FromBytes(0, 128, 0, 255);
const Color kRed = Color::FromBytes(255, 0, 0, 255);

struct RichCase {
    const char* name;
    const char* text;
    // The outer list holds lines, the inner ones runs of one colour. Empty text gives no lines,
    // while a trailing break adds a line without runs.
    std::vector<TextLine> expected;
};

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, Parses) {
    const RichCase& c = GetParam();
    EXPECT_EQ(ParseRichText(c.text, kBase), c.expected) << c.name;
}

// A closing tag returns to the enclosing colour, so z is red again after the nested green. A
// rejected tag joins the text around it in one run instead of splitting it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichText,
    ::testing::Values(
        RichCase{"plain", "Pay 500", {{{"Pay 500", kBase}}}}, RichCase{"empty", "", {}},
        RichCase{"hex colour with alpha",
                 "watch an ad video for <color=#008000ff>free</color> repair",
                 {{{"watch an ad video for ", kBase}, {"free", kGreen}, {" repair", kBase}}}},
        RichCase{"named colour and 6-digit hex",
                 "<color=red>a</color><color=#008000>b</color>",
                 {{{"a", kRed}, {"b", kGreen}}}},
        RichCase{"nested colours",
                 "<color=red>x<color=green>y</color>z</color>",
                 {{{"x", kRed}, {"y", kGreen}, {"z", kRed}}}},
        RichCase{"CRLF, LF and blank lines",
                 "Truck\r\nRepaired!\n\nok",
                 {{{"Truck", kBase}}, {{"Repaired!", kBase}}, {}, {{"ok", kBase}}}},
        RichCase{"colour spans a line break",
                 "<color=red>a\nb</color>c",
                 {{{"a", kRed}}, {{"b", kRed}, {"c", kBase}}}},
        RichCase{"unknown tags stay text", "<b>bold</b>", {{{"<b>bold</b>", kBase}}}},
        RichCase{"unknown colour stays text", "<color=mauve>x", {{{"<color=mauve>x", kBase}}}},
        RichCase{"stray closing tag stays text", "a</color>b", {{{"a</color>b", kBase}}}},
        RichCase{"unclosed bracket", "1 < 2", {{{"1 < 2", kBase}}}},
        RichCase{"trailing break", "a\n", {{{"a", kBase}}, {}}}),
    [](const auto& c) { return test::CaseName(c.param.name); });

TEST(RichTextOff, TagsAreTextWhenRichTextIsOff) {
    const auto lines = ParseRichText("<color=red>a</color>\nb", kBase, false);
    // Line breaks still split the text when tags are off.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (TextLine{{"<color=red>a</color>", kBase}}));
}

TEST(RichTextColors, ParseColorNameRejectsBadHex) {
    Color c;
    EXPECT_TRUE(ParseColorName("#00800080", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    // Four digits fail on length, the next one on its digits.
    EXPECT_FALSE(ParseColorName("#0080", c));
    EXPECT_FALSE(ParseColorName("#zz8000", c));
    EXPECT_FALSE(ParseColorName("Green", c));  // names are lower case
}

}  // namespace
}  // namespace lh
