/*
 * Bakes one typeface at a few fixed sizes into the ImGui atlas and picks among them by requested
 * size. Load must run with an ImGui context current and before Nearest is used.
 */
#include "app/longhaul/ui/fonts.hpp"

#include <cmath>
#include <filesystem>

#include "engine/core/log.hpp"

namespace lh::app {
namespace {
constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
}  // namespace

bool Fonts::Load() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    // Pairs of first and last code point, both inclusive, ended by 0. A single character such as
    // 0x20AC is given as both ends.
    static const ImWchar kExtra[] = {0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC,
                                     0x2190, 0x2193, 0x25A0, 0x25CF, 0};
    builder.AddRanges(kExtra);
    builder.BuildRanges(&ranges_);

    const char* path = nullptr;
    for (const char* candidate : kFontPaths) {
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) {
            path = candidate;
            break;
        }
    }
    if (!path) {
        Log::Error("longhaul: DejaVuSans.ttf not found (install fonts-dejavu-core)");
        overlay_ = io.Fonts->AddFontDefault();
        // Filling each slot keeps Nearest and overlay() usable without the file.
        for (auto& f : fonts_) f = overlay_;
        return false;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (int i = 0; i < kSizes; ++i) {
        fonts_[i] = io.Fonts->AddFontFromFileTTF(path, sizes_[i], &config, ranges_.Data);
    }
    overlay_ = fonts_[0];
    io.FontDefault = overlay_;
    const bool built = io.Fonts->Build();
    // The glyphs are in the atlas now and nothing rebuilds it: the file's copies (one a size)
    // go.
    for (ImFontConfig& c : io.Fonts->ConfigData) {
        // Clearing the pointer after the free keeps the atlas from freeing the same memory again
        // later.
        if (c.FontDataOwnedByAtlas) IM_FREE(c.FontData);
        c.FontData = nullptr;
        c.FontDataSize = 0;
    }
    return built;
}

// The strict comparison leaves a tie with the smaller size: 20 is 4 away from both 16 and 24 and
// gets the 16 font.
ImFont* Fonts::Nearest(float pixelSize) const {
    int best = 0;
    for (int i = 1; i < kSizes; ++i) {
        // the next size up keeps glyphs sharp when scaled down
        if (std::abs(sizes_[i] - pixelSize) < std::abs(sizes_[best] - pixelSize)) best = i;
    }
    return fonts_[best];
}

}  // namespace lh::app
