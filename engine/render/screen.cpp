#include "engine/render/screen.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace lh {

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::Error("Screen: refused resolution " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    ++changes_;
}

void Screen::SetNativeSize(int width, int height, float dpi) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    if (dpi > 0) dpi_ = dpi;
}

void Screen::Reset() {
    width_ = 1280;
    height_ = 720;
    fullScreen_ = true;
    dpi_ = 96;
    changes_ = 0;
    sleepTimeout = 0;
}

}  // namespace lh
