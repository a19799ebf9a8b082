/*
 * Uploads a texture on its first request and hands back the same GL name afterwards. The key is
 * the object's address, so a Texture has to stay alive and in place while the cache is used, and
 * pixels changed after the first request are not uploaded again.
 */
#include "app/longhaul/render/texture_cache.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/render/texture.hpp"

namespace lh::app {

// Deleting GL names needs the context current, so the cache must go before the context does.
TextureCache::~TextureCache() {
    for (auto& [texture, id] : textures_) glDeleteTextures(1, &id);
}

GLuint TextureCache::Get(const Texture& texture) {
    if (auto it = textures_.find(&texture); it != textures_.end()) return it->second;
    // Made while drawing: the unit's binding is put back, the draw has its own there.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Negative sizes count as zero before the cast, which would otherwise turn them into huge
    // values; four bytes per RGBA pixel, so 2 by 2 expects 16.
    const size_t expected = static_cast<size_t>(std::max(texture.width, 0)) *
                            static_cast<size_t>(std::max(texture.height, 0)) * 4;
    if (expected > 0 && texture.pixels.size() == expected) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // No pixels (or a size that does not match them): the texture's flat colour.
        const auto byte = [](float v) {
            // Clamped first, since converting an out-of-range float is undefined; fractions are
            // cut, so 0.5 gives 127.
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255);
        };
        const uint8_t texel[4] = {byte(texture.color.r), byte(texture.color.g),
                                  byte(texture.color.b), byte(texture.color.a)};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    textures_.emplace(&texture, id);
    return id;
}

}  // namespace lh::app
