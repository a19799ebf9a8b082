#include "engine/render/texture_loader.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/content_root.hpp"
#include "engine/core/log.hpp"
#include "engine/render/png_image.hpp"
#include "engine/render/texture.hpp"

namespace lh {
namespace {

// Larger sizes are a typing slip, not a texture a phone could hold.
constexpr int kMaxTextureSize = 4096;

std::shared_ptr<Texture> LoadTexture(std::string_view name) {
    // An unknown colour name is normal (a paint that has no texture): nothing is logged then.
    if (!IsContentName(name)) return nullptr;
    const std::string file = "textures/" + std::string(name) + ".json";
    std::ifstream in(ContentRoot() / file);
    if (!in) return nullptr;
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(file + ": not a texture description");
        return nullptr;
    }
    const auto number = [&](const char* key, int fallback) {
        const auto it = j.find(key);
        return it != j.end() && it->is_number_integer() && it->get<int>() > 0 &&
                       it->get<int>() <= kMaxTextureSize
                   ? it->get<int>()
                   : fallback;
    };
    // A render texture is what a camera draws into (mirrors, navigation view, menu map).
    std::shared_ptr<Texture> texture;
    const auto kind = j.find("kind");
    if (kind != j.end() && *kind == "RenderTexture") {
        texture = std::make_shared<RenderTexture>(std::string(name), number("width", 256),
                                                  number("height", 256), number("depth", 16));
    } else {
        if (kind != j.end() && *kind != "Texture2D") {
            Log::Error(file + ": \"kind\" must be \"Texture2D\" or \"RenderTexture\"");
        }
        texture =
            std::make_shared<Texture>(std::string(name), number("width", 1), number("height", 1));
    }
    if (const auto c = j.find("color"); c != j.end()) {
        if (c->is_array() && (c->size() == 3 || c->size() == 4) &&
            std::all_of(c->begin(), c->end(), [](const auto& v) { return v.is_number(); })) {
            texture->color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                              c->size() == 4 ? (*c)[3].get<float>() : 1.0f};
        } else {
            Log::Error(file + ": \"color\" must be [r, g, b] or [r, g, b, a]");
        }
    }
    // The pixels of an image beside the description; a missing or broken one leaves the flat
    // colour, so the surface still draws.
    if (const auto image = j.find("image");
        image != j.end() && texture->kind() == TextureKind::Texture2D) {
        const std::string png = image->is_string() ? image->get<std::string>() : std::string();
        PngImage read;
        std::string error;
        if (!IsContentName(png)) {
            Log::Error(file + ": \"image\" must name a PNG file beside it");
        } else if (!ReadPng(ContentRoot() / file.substr(0, file.rfind('/') + 1) / png, read,
                            error)) {
            Log::Error(file + ": " + png + ": " + error);
        } else {
            texture->width = read.width;
            texture->height = read.height;
            texture->pixels = std::move(read.pixels);
        }
    }
    return texture;
}

}  // namespace

void InstallTextureLoader() { Textures().SetLoader(LoadTexture); }

}  // namespace lh
