#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/core/math.hpp"

namespace lh {

enum class TextureKind { Texture2D, RenderTexture, Cubemap };

// An image by name. Pixels are optional RGBA8 rows (lower row first); a texture without
// pixels is drawn in its `color` (the paint textures are flat colours).
class Texture {
  public:
    Texture() = default;
    Texture(std::string textureName, int w, int h)
        : name(std::move(textureName)), width(w), height(h) {}
    virtual ~Texture() = default;
    virtual TextureKind kind() const { return TextureKind::Texture2D; }

    std::string name;
    int width = 1;
    int height = 1;
    Color color{1, 1, 1, 1};
    std::vector<uint8_t> pixels;
};

// What a camera draws into when it has a target texture. Each render bumps `renderCount`,
// so the front-end knows the image is due.
class RenderTexture : public Texture {
  public:
    RenderTexture(std::string textureName, int w, int h, int depthBits = 16)
        : Texture(std::move(textureName), w, h), depth(depthBits) {}
    TextureKind kind() const override { return TextureKind::RenderTexture; }
    int depth = 16;
    uint64_t renderCount = 0;
};

// Six square faces; a camera renders the surroundings into it (the reflection probe).
class Cubemap : public Texture {
  public:
    Cubemap(std::string textureName, int size) : Texture(std::move(textureName), size, size) {}
    TextureKind kind() const override { return TextureKind::Cubemap; }
    uint64_t renderCount = 0;
};

// The textures known by name ("Truck/Colors/Red", "Cubemap").
AssetLibrary<Texture>& Textures();

}  // namespace lh
