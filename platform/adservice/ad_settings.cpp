/*
 * Parses a comma-separated list of settings. ParseAdServiceSettings cuts out the items, ReadItem
 * picks the field for a key, and the value is checked before that field is written. A bad item is
 * logged and passed over, so the good ones around it still take effect.
 */
#include "platform/adservice/ad_settings.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"

namespace lh {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Writes out only after all checks, so a rejected value leaves the field alone: for a range of 0
// to 1, "0.5x" fails on the leftover text and "1.5" on the range.
bool ReadNumber(std::string_view text, double lo, double hi, double& out) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "nan", which would pass the range test below because comparisons
    // with it are false.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadOutcome(std::string_view text, AdOutcome& out) {
    if (text == "complete")
        out = AdOutcome::Complete;
    else if (text == "skip")
        out = AdOutcome::Skip;
    else if (text == "error")
        out = AdOutcome::Error;
    else if (text == "random")
        out = AdOutcome::Random;
    else
        return false;
    return true;
}

bool ReadItem(std::string_view key, std::string_view value, AdServiceSettings& s) {
    if (key == "fill") return ReadNumber(value, 0, 1, s.fill);
    if (key == "outcome") return ReadOutcome(value, s.outcome);
    if (key == "delay") return ReadNumber(value, 0, 600, s.delay);
    if (key == "watch") return ReadNumber(value, 0, 600, s.watch);
    if (key == "video") return ReadNumber(value, 0, 600, s.video);
    if (key == "seed") {
        uint32_t seed = 0;
        // Parsing as unsigned rejects a minus sign, and a value above 32 bits gives an error
        // instead of wrapping.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (ec != std::errc() || end != value.data() + value.size()) return false;
        s.seed = seed;
        return true;
    }
    return false;
}
}  // namespace

bool ParseAdServiceSettings(std::string_view text, AdServiceSettings& settings) {
    bool ok = true;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Doubled or trailing commas are harmless: " fill = 0.8 ,,seed=7" sets fill to 0.8, skips
        // the empty item and sets seed to 7.
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        const std::string_view key = Trim(item.substr(0, eq));
        const std::string_view value =
            eq == std::string_view::npos ? "" : Trim(item.substr(eq + 1));
        if (eq == std::string_view::npos || !ReadItem(key, value, settings)) {
            Log::Error("AdService: cannot read the setting \"" + std::string(item) +
                       "\", default kept");
            ok = false;
        }
    }
    return ok;
}

}  // namespace lh
