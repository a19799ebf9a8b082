#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lh {

// An image read into RGBA8 rows, lower row first (the order textures keep their pixels in).
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Reads a PNG file of any colour type. On failure returns false with `error` saying why, and
// leaves `out` empty.
bool ReadPng(const std::filesystem::path& file, PngImage& out, std::string& error);

}  // namespace lh
