/*
 * Holds a material's shader, its named floats, colours and textures, and its keywords. Every
 * accepted change raises one counter, by which a reader can tell that something differs since it
 * last looked. The counter also rises when a value is set to what it already was.
 */
#include "engine/render/material.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace lh {

Material::Material() : shader_(Shader::Default()) {}

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Default()) {}

// Null is turned away here and replaced by the default in the constructor, so the error line can
// read the name of the current shader.
void Material::SetShader(const Shader* shader) {
    if (!shader) {
        Log::Error("Material \"" + name + "\": no such shader; keeping \"" + shader_->name() +
                   "\"");
        return;
    }
    shader_ = shader;
    ++version_;
}

namespace {

// Looks the name up as a string_view and builds a std::string only for a new entry, so setting an
// existing property again makes no key.
template <class Map, class Value>
void Put(Map& map, std::string_view property, Value&& value) {
    if (auto it = map.find(property); it != map.end()) {
        it->second = std::forward<Value>(value);
    } else {
        map.emplace(std::string(property), std::forward<Value>(value));
    }
}

}  // namespace

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, const Color& value) {
    Put(colors_, property, value);
    ++version_;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (texture) {
        Put(textures_, property, std::move(texture));
    } else if (auto it = textures_.find(property); it != textures_.end()) {
        // Erased rather than stored as null, so HasProperty is false for a cleared slot.
        textures_.erase(it);
    }
    ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return floats_.contains(property) || colors_.contains(property) || textures_.contains(property);
}

void Material::EnableKeyword(std::string_view keyword) {
    keywords_.insert(std::string(keyword));
    ++version_;
}

void Material::DisableKeyword(std::string_view keyword) {
    keywords_.erase(std::string(keyword));
    ++version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.count(std::string(keyword)) > 0;
}

// Built on the first call, so it is ready even for code that runs during static initialization.
AssetLibrary<Material>& Materials() {
    static AssetLibrary<Material> library;
    return library;
}

}  // namespace lh
