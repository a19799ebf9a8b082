#pragma once
#include <cstdint>
#include <string_view>

namespace lh {

// How a video ends when no front-end is there to let a player watch it.
enum class AdOutcome { Complete, Skip, Error, Random };

struct AdServiceSettings {
    double fill = 1.0;                        // chance that an ad is available, 0..1
    AdOutcome outcome = AdOutcome::Complete;  // see AdOutcome; Error fails even with a front-end
    double delay = 0.5;                       // seconds before the service answers a request
    double watch = 0;                         // seconds an unattended video "plays"
    double video = 5;                         // length of a video the front-end shows
    uint32_t seed = 0;                        // 0: a different run every time
};

// Reads "fill=0.8,outcome=complete,delay=0.5" (keys fill, outcome, delay, watch, video,
// seed; outcome is complete, skip, error or random). Items it cannot read leave their
// default and give an error line; the result is false when there was any.
bool ParseAdServiceSettings(std::string_view text, AdServiceSettings& settings);

}  // namespace lh
