/*
 * Turns a material name into a Material, either from a JSON file under the content root or, for
 * names IsModelName accepts, through the glTF loader. InstallMaterialLoader registers that choice
 * with the Materials() library. LoadMaterial gives null for a refused name, a file that does not
 * open or JSON that is not an object. Past that point a bad entry costs only itself: it is logged
 * and skipped, and the rest is still applied.
 */
#include "engine/render/material_loader.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/content_root.hpp"
#include "engine/core/log.hpp"
#include "engine/render/gltf_loader.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace lh {
namespace {

bool ReadColor(const nlohmann::json& c, Color& out) {
    // The size test comes first because the code below indexes c[0] to c[3]. out is written only
    // once every element has proved to be a number, so a false return leaves it untouched. [1,
    // 0.5, 0] becomes (1, 0.5, 0, 1).
    if (!c.is_array() || (c.size() != 3 && c.size() != 4)) return false;
    for (const auto& v : c) {
        if (!v.is_number()) return false;
    }
    out = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
           c.size() == 4 ? c[3].get<float>() : 1.0f};
    return true;
}

std::shared_ptr<Material> LoadMaterial(std::string_view name) {
    if (!IsContentName(name)) return nullptr;
    const std::string file = "materials/" + std::string(name) + ".json";
    std::ifstream in(ContentRoot() / file);
    if (!in) return nullptr;
    // The last argument turns parse exceptions off; a syntax error then shows as a discarded
    // value, tested below.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(file + ": not a material description");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->name = std::string(name);
    if (const auto s = j.find("shader"); s != j.end()) {
        // A value that is not a string counts as an unknown shader, since get<std::string>() would
        // throw on it.
        const Shader* shader = s->is_string() ? Shader::Find(s->get<std::string>()) : nullptr;
        if (shader) {
            material->SetShader(shader);
        } else {
            Log::Error(file + ": \"shader\" names no shader the renderer knows");
        }
    }
    if (const auto c = j.find("color"); c != j.end()) {
        Color color;
        if (ReadColor(*c, color)) {
            material->SetColor(color);
        } else {
            Log::Error(file + ": \"color\" must be [r, g, b] or [r, g, b, a]");
        }
    }
    // A "floats" that is not an object is passed over without a log line; the same goes for
    // "colors" and "textures".
    if (const auto f = j.find("floats"); f != j.end() && f->is_object()) {
        for (const auto& [property, value] : f->items()) {
            if (value.is_number()) {
                material->SetFloat(property, value.get<float>());
            } else {
                Log::Error(file + ": float \"" + property + "\" is not a number");
            }
        }
    }
    if (const auto c = j.find("colors"); c != j.end() && c->is_object()) {
        for (const auto& [property, value] : c->items()) {
            Color color;
            if (ReadColor(value, color)) {
                material->SetColor(property, color);
            } else {
                Log::Error(file + ": colour \"" + property +
                           "\" must be [r, g, b] or [r, g, b, a]");
            }
        }
    }
    // Textures by name, e.g. {"_MainTex": "World/Grass"}; an unknown one leaves the slot empty.
    if (const auto t = j.find("textures"); t != j.end() && t->is_object()) {
        for (const auto& [property, value] : t->items()) {
            auto texture = value.is_string() ? Textures().Find(value.get<std::string>()) : nullptr;
            if (texture) {
                material->SetTexture(property, std::move(texture));
            } else {
                Log::Error(file + ": texture \"" + property + "\" names no texture");
            }
        }
    }
    return material;
}

}  // namespace

void InstallMaterialLoader() {
    // A model's materials are in its file.
    Materials().SetLoader([](std::string_view name) {
        return IsModelName(name) ? LoadModelMaterial(name) : LoadMaterial(name);
    });
}

}  // namespace lh
