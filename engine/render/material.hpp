#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/asset_library.hpp"
#include "engine/core/math.hpp"

namespace lh {

class Shader;
class Texture;

// How a surface is drawn: a shader by name and its properties by name ("_Color",
// "_DetailAlbedoMap", "_GlossMapScale", "_EmisColor", ...) and keywords.
class Material {
  public:
    Material();
    explicit Material(const Shader* shader);
    // A copy of every property, named like the original.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;

    const Shader* shader() const { return shader_; }
    // A null shader is refused (an error line); the material keeps its shader.
    void SetShader(const Shader* shader);

    // "_Color"
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void SetFloat(std::string_view property, float value);
    // 0 for a property never set.
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    // White for a property never set.
    Color GetColor(std::string_view property) const;
    // A null texture clears the slot.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // Looked up by string_view without making a string: the weather sets properties every
    // frame of a shower's fade.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    template <class T>
    using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    const ByName<float>& floats() const { return floats_; }
    const ByName<Color>& colors() const { return colors_; }
    const ByName<std::shared_ptr<Texture>>& textures() const { return textures_; }
    const std::unordered_set<std::string>& keywords() const { return keywords_; }

    // Bumped by every change, so the renderer re-uploads only what changed.
    uint64_t version() const { return version_; }

  private:
    const Shader* shader_;
    ByName<float> floats_;
    ByName<Color> colors_;
    ByName<std::shared_ptr<Texture>> textures_;
    std::unordered_set<std::string> keywords_;
    uint64_t version_ = 0;
};

// The shared materials known by name (road surfaces, truck paints).
AssetLibrary<Material>& Materials();

}  // namespace lh
