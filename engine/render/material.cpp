#include "engine/render/material.hpp"

#include "engine/core/log.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"

namespace lh {

Material::Material() : shader_(Shader::Default()) {}

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Default()) {}

void Material::SetShader(const Shader* shader) {
    if (!shader) {
        Log::Error("Material \"" + name + "\": no such shader; keeping \"" + shader_->name() + "\"");
        return;
    }
    shader_ = shader;
    ++version_;
}

void Material::SetFloat(std::string_view property, float value) {
    floats_[std::string(property)] = value;
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(std::string(property));
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, const Color& value) {
    colors_[std::string(property)] = value;
    ++version_;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(std::string(property));
    return it == colors_.end() ? Color{} : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (texture) {
        textures_[std::string(property)] = std::move(texture);
    } else {
        textures_.erase(std::string(property));
    }
    ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(std::string(property));
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    const std::string key(property);
    return floats_.count(key) || colors_.count(key) || textures_.count(key);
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

AssetLibrary<Material>& Materials() {
    static AssetLibrary<Material> library;
    return library;
}

}  // namespace lh
