#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace lh {

// A piece of one line in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};
using TextLine = std::vector<TextRun>;

// Splits a label into lines ("\r\n", "\n" and "\r" each break once) and each line into runs
// of one colour. Understood tags: <color=name>, <color=#rrggbb>, <color=#rrggbbaa> and
// </color>, nested; a colour stays open across line breaks until its closing tag. Anything
// else that looks like a tag, an unknown colour name or a stray closing tag is kept as text.
// Empty runs are dropped; an empty line is an empty list.
std::vector<TextLine> ParseRichText(std::string_view text, const Color& baseColor,
                                    bool richText = true);

// "red", "green", "#008000ff", ... : false for anything else.
bool ParseColorName(std::string_view value, Color& out);

}  // namespace lh
