/*
 * Decodes a PNG to RGBA8 with libpng's simplified API in two steps, header first and pixels
 * second. The size is checked between them, before the pixel buffer is allocated, and out is
 * filled only after the decoding has succeeded.
 */
#include "engine/render/png_image.hpp"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace lh {

bool ReadPng(const std::filesystem::path& file, PngImage& out, std::string& error) {
    out = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the image";
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    png_image image;
    // libpng needs the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // Has to be set before the size and stride macros below, which derive 4 bytes per pixel from
    // it. The largest accepted image, 4096 x 4096, takes 67,108,864 bytes.
    image.format = PNG_FORMAT_RGBA;
    // Textures are 4096 wide at most; anything larger is a damaged header, not a texture.
    if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
        error = "image size out of range";
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative stride writes the rows bottom-up: the lower row comes first.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // A successful finish has already released libpng's read state, so no png_image_free follows
    // here.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace lh
