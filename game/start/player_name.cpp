#include "game/start/player_name.hpp"

namespace lh {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops every "<...>" span (a label would read it as markup) and control characters.
std::string WithoutMarkup(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '<') {
            const size_t close = typed.find('>', i + 1);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        out += c;
    }
    return out;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view FirstCharacters(std::string_view s, int count) {
    size_t end = 0;
    for (int n = 0; end < s.size(); ++n) {
        if (n == count) break;
        ++end;
        while (end < s.size() && IsUtf8Continuation(s[end])) ++end;
    }
    return s.substr(0, end);
}

}  // namespace

std::string CleanPlayerName(std::string_view typed) {
    const std::string plain = WithoutMarkup(typed);
    // Trimmed again after the cut, so a name cut at a space does not end in one.
    const std::string_view name = Trimmed(FirstCharacters(Trimmed(plain), kPlayerNameLimit));
    return name.empty() ? std::string("Guest") : std::string(name);
}

}  // namespace lh
