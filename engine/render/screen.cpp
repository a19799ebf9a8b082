/*
 * Keeps the one static screen size, lets the game request another and fits such a request to the
 * display's shape.
 */
#include "engine/render/screen.hpp"

#include <cmath>

#include <algorithm>

#include <string>

#include "engine/core/log.hpp"

namespace lh {

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::Error("Screen: refused resolution " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    // Counted even when the size stays the same, so a repeated request is seen too.
    ++changes_;
}

void Screen::SetNativeSize(int width, int height, float dpi) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    if (dpi > 0) dpi_ = dpi;
}

float Screen::FitRequestToNative(int nativeWidth, int nativeHeight) {
    if (nativeWidth < 1 || nativeHeight < 1) return 1;
    const float requested = static_cast<float>(std::max(width_, height_));
    const float native = static_cast<float>(std::max(nativeWidth, nativeHeight));
    // The longer sides are compared, whichever way each screen is turned: 1280x720 requested on a
    // 1080x2400 display gives 2400 / 1280 = 1.875, so the screen becomes 576x1280.
    const float divisor = std::max(1.0f, native / std::max(1.0f, requested));
    width_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(nativeWidth) / divisor)));
    height_ =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(nativeHeight) / divisor)));
    return divisor;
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
