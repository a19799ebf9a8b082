#pragma once
#include <epoxy/gl.h>

#include <unordered_map>

namespace lh {
class Texture;
}

namespace lh::app {

// GL copies of the engine's plain textures (pixels, or one texel of their colour), made once
// per texture object.
class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Get(const Texture& texture);

  private:
    std::unordered_map<const Texture*, GLuint> textures_;
};

}  // namespace lh::app
