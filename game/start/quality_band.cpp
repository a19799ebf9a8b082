/*
 * Maps a device score to one of three fixed bands, each bundling the settings to save with the
 * panel marker and text to show.
 */
#include "game/start/quality_band.hpp"

namespace lh {
namespace {

constexpr QualityBand kLow{"Low",
                           "QualityLow",
                           "Off",
                           false,
                           0,
                           "Quality/Bg/Low/Green",
                           "Quality set to low by your device score."};
// Shares low's shadow setting; what sets medium apart in the saved values is the post effects and
// the level.
constexpr QualityBand kMedium{"Medium",
                              "QualityMedium",
                              "Off",
                              true,
                              1,
                              "Quality/Bg/Medium/Green",
                              "Quality set to medium by your device score."};
constexpr QualityBand kHigh{"High",
                            "QualityHigh",
                            "On",
                            true,
                            2,
                            "Quality/Bg/High/Green",
                            "Quality set to high by your device score."};

}  // namespace

// Returns a reference to a constant with static lifetime, so callers may keep it. Scores of 12,
// 12.5 and 16 give low, medium and high.
const QualityBand& QualityBandForScore(float score) {
    if (score <= 12) return kLow;
    if (score < 16) return kMedium;
    return kHigh;
}

}  // namespace lh
