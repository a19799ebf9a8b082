/*
 * Builds the command-line checks for the frame length and the frame count. Both validators parse
 * the text through ReadWhole, then test the range, and answer with an empty string to accept or a
 * message to reject.
 */
#include "app/longhaul/arguments.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace lh::app {
namespace {

constexpr double kMinFrameSeconds = 0.0001;
constexpr double kMaxFrameSeconds = 1;
// Eleven days of frames at a thousand a second.
constexpr int64_t kMaxFrames = 1'000'000'000;

template <typename T>
bool ReadWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The parse must reach the end of the text, so "10x" fails although 10 was read; empty text
    // fails through ec.
    return ec == std::errc{} && ptr == end;
}

}  // namespace

CLI::Validator FrameSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double seconds = 0;
            // from_chars accepts "nan", and NaN would pass both range tests because its
            // comparisons are false.
            if (!ReadWhole(text, seconds) || !std::isfinite(seconds) ||
                seconds < kMinFrameSeconds || seconds > kMaxFrameSeconds) {
                return "seconds per frame must be a number from 0.0001 to 1, not " + text;
            }
            return {};
        },
        "SECONDS in [0.0001, 1]");
}

CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int64_t frames = 0;
            if (!ReadWhole(text, frames) || frames < 0 || frames > kMaxFrames) {
                return "frames must be a whole number from 0 to 1000000000, not " + text;
            }
            return {};
        },
        "COUNT in [0, 1000000000]");
}

}  // namespace lh::app
