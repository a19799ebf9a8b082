#pragma once
#include <cstdint>
#include <string_view>

namespace lh {

// Lets only every n-th request of a caller through. One counter serves up to nine callers:
// caller tag t (1..9) owns the decimal digit of weight 10^t, the units digit is unused. The
// counter is 64 bits wide, so every tag holds a full digit.
//
// Writes the pacer's debug line (`label` names the counter, "插屏所有统计：" or
// "原生所有统计："), then counts the request; true when it is to be shown, which starts the
// tag's cycle again. A tag outside 1..9 is refused with an error line and counts nothing.
// A show count above 10 is taken as 10, since a digit holds no more.
bool CountPacedRequest(int64_t& counter, int countTag, int showCount, std::string_view label);

inline constexpr std::string_view kInterstitialCountLabel = "插屏所有统计：";
inline constexpr std::string_view kNativeCountLabel = "原生所有统计：";

}  // namespace lh
