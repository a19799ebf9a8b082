#pragma once
#include <imgui.h>

namespace lh::app {

// The game's fonts: DejaVu Sans with Latin-1, Latin Extended-A and the euro sign, at the
// sizes the UI asks for most; other sizes are scaled from the nearest one.
class Fonts {
  public:
    // Builds the atlas into the current ImGui context; false when the font file is missing
    // (ImGui's own font stands in, without the euro sign).
    bool Load();
    ImFont* Nearest(float pixelSize) const;
    ImFont* overlay() const { return overlay_; }

  private:
    ImVector<ImWchar> ranges_;  // must outlive the atlas build
    static constexpr int kSizes = 4;
    ImFont* fonts_[kSizes] = {};
    float sizes_[kSizes] = {16, 24, 36, 56};
    ImFont* overlay_ = nullptr;
};

}  // namespace lh::app
