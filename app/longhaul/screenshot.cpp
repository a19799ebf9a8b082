/*
 * Copies the bound GL framebuffer into memory, turns its rows the right way up and writes the
 * result as a PNG file.
 */
#include "app/longhaul/screenshot.hpp"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/log.hpp"

namespace lh::app {

Pixels ReadFramebuffer(int width, int height) {
    Pixels out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL returns the bottom row first, so rows swap in pairs from both ends. With height 5, rows 0
    // and 4, then 1 and 3, trade places and row 2 stays put.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &out.rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &out.rgba[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return out;
}

bool WritePng(const std::string& path, const Pixels& pixels) {
    // An empty image counts as a failure and never reaches the encoder.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        !stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                        pixels.width * 4)) {
        Log::Error("longhaul: cannot write the screenshot " + path);
        return false;
    }
    return true;
}

}  // namespace lh::app
