/*
 * Splits label text into lines made of single-coloured runs. ParseRichText scans the text once,
 * keeps the open colour tags on a stack and hands each visible character with its current colour
 * to a Builder, which joins neighbours of equal colour. Line breaks leave the stack alone, so a
 * colour carries on into the next line. Tags that cannot be applied stay in the output as plain
 * text.
 */
#include "engine/ui/rich_text.hpp"

#include <array>
#include <utility>

namespace lh {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// The colour names a label may use.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

Color FromRgba(uint32_t v) {
    return Color::FromBytes(static_cast<int>((v >> 24) & 0xff), static_cast<int>((v >> 16) & 0xff),
                            static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Collects characters into a pending run and moves it to the last line when the colour changes,
// the line breaks or Flush is called. The constructor opens the first line, so there is one to add
// to from the start.
class Builder {
  public:
    explicit Builder(std::vector<TextLine>& lines) : lines_(lines) { lines_.emplace_back(); }
    void Append(char c, const Color& color) {
        if (pending_.empty())
            pendingColor_ = color;
        else if (!(pendingColor_ == color)) {
            Flush();
            pendingColor_ = color;
        }
        pending_.push_back(c);
    }
    void Append(std::string_view s, const Color& color) {
        for (char c : s) Append(c, color);
    }
    void Break() {
        Flush();
        lines_.emplace_back();
    }
    void Flush() {
        if (pending_.empty()) return;
        lines_.back().push_back({std::move(pending_), pendingColor_});
        // A moved-from string has unspecified contents, so it is emptied explicitly before the
        // next run.
        pending_.clear();
    }

  private:
    std::vector<TextLine>& lines_;
    std::string pending_;
    Color pendingColor_;
};

}  // namespace

bool ParseColorName(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        uint32_t v = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        // Six digits carry no alpha, so full opacity is added: "#ff8000" becomes 0xff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xff;
        out = FromRgba(v);
        return true;
    }
    for (const auto& named : kNamedColors) {
        // The match is exact, so "Red" is not found.
        if (named.name == value) {
            out = FromRgba(named.rgba);
            return true;
        }
    }
    return false;
}

std::vector<TextLine> ParseRichText(std::string_view text, const Color& baseColor, bool richText) {
    std::vector<TextLine> lines;
    // Empty text gives no lines at all, while a lone "\n" gives two empty ones.
    if (text.empty()) return lines;
    Builder out(lines);
    std::vector<Color> stack;
    auto current = [&]() -> const Color& { return stack.empty() ? baseColor : stack.back(); };

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // Skips the second half of "\r\n", which would otherwise count as another break.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.Break();
            continue;
        }
        if (c == '\n') {
            out.Break();
            continue;
        }
        if (c == '<' && richText) {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                constexpr std::string_view kOpen = "color=";
                if (tag.starts_with(kOpen)) {
                    std::string_view value = tag.substr(kOpen.size());
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                        value = value.substr(1, value.size() - 2);
                    }
                    Color parsed;
                    if (ParseColorName(value, parsed)) {
                        stack.push_back(parsed);
                        // Moves to the '>', and the loop's own increment then steps past it.
                        i = close;
                        continue;
                    }
                } else if (tag == "/color" && !stack.empty()) {
                    // Returns to the enclosing colour, or to baseColor once the stack is empty. A
                    // closing tag without an open one is shown as text.
                    stack.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        // Only the '<' of a rejected tag is added before scanning goes on, so in "<<color=red>"
        // the second '<' still opens a tag.
        out.Append(c, current());
    }
    // The last run has no break after it, so it would be lost without this.
    out.Flush();
    return lines;
}

}  // namespace lh
