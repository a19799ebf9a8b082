/*
 * Reads a texture description from a JSON file under the content root and installs that reader as
 * the texture library's loader. A bad name, a file that won't open or one that isn't a JSON object
 * gives null; past that point a wrong field only falls back to a default.
 */
#include "engine/assets/texture_loader.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/content_root.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace lh {
namespace {

std::shared_ptr<Texture> LoadTexture(std::string_view name) {
    // An unknown colour name is normal (a paint that has no texture): nothing is logged then.
    if (!IsContentName(name)) return nullptr;
    const std::string file = "textures/" + std::string(name) + ".json";
    std::ifstream in(ContentRoot() / file);
    if (!in) return nullptr;
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value,
    // tested next.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(file + ": not a texture description");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(std::string(name), 1, 1);
    // Takes positive JSON integers only: 512 is kept, while 0, -4, 2.5 or "512" give the fallback.
    const auto number = [&](const char* key, int fallback) {
        const auto it = j.find(key);
        return it != j.end() && it->is_number_integer() && it->get<int>() > 0 ? it->get<int>()
                                                                              : fallback;
    };
    texture->width = number("width", 1);
    texture->height = number("height", 1);
    if (const auto c = j.find("color"); c != j.end()) {
        if (c->is_array() && (c->size() == 3 || c->size() == 4) &&
            std::all_of(c->begin(), c->end(), [](const auto& v) { return v.is_number(); })) {
            // Three numbers mean an opaque colour: [1, 0.5, 0] gets alpha 1.
            texture->color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                              c->size() == 4 ? (*c)[3].get<float>() : 1.0f};
        } else {
            Log::Error(file + ": \"color\" must be [r, g, b] or [r, g, b, a]");
        }
    }
    return texture;
}

}  // namespace

void InstallTextureLoader() { Textures().SetLoader(LoadTexture); }

}  // namespace lh
