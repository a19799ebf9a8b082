#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lh::app {

// An RGBA image read back from the GL framebuffer, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Reads the currently bound framebuffer (flipped so that row 0 is the top).
Pixels ReadFramebuffer(int width, int height);
// Writes a PNG; false (with an error line) when the file cannot be written.
bool WritePng(const std::string& path, const Pixels& pixels);

}  // namespace lh::app
