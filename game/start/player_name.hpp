#pragma once
#include <string>
#include <string_view>

namespace lh {

// The name entry's field takes this many characters; a saved name is never longer.
inline constexpr int kPlayerNameLimit = 16;

// The name a player typed, as it is saved and shown: without rich-text tags or control
// characters, trimmed, at most kPlayerNameLimit characters (UTF-8 sequences kept whole), and
// "Guest" when nothing is left.
std::string CleanPlayerName(std::string_view typed);

}  // namespace lh
