#pragma once
#include <string_view>

namespace lh {

// One graphics choice the device score can lead to.
struct QualityBand {
    std::string_view quality;  // the saved `Quality`: "Low", "Medium", "High"
    std::string_view preset;   // the settings menu's preset: "QualityLow", ...
    std::string_view shadows;  // the saved `Shadows`: "On" or "Off"
    bool postEffects;          // colour grading and bloom, and the camera's post-processing
    int level;                 // "qlty": 0, 1 or 2
    std::string_view marker;   // under "UI": the band's tick on the result panel
    std::string_view message;  // the result panel's text
};

// Up to 12 low, from 16 high, everything between medium: the bands leave no gap.
const QualityBand& QualityBandForScore(float score);

}  // namespace lh
