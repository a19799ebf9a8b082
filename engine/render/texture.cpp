/*
 * Holds the one shared texture library, built on first use.
 */
#include "engine/render/texture.hpp"

namespace lh {

AssetLibrary<Texture>& Textures() {
    static AssetLibrary<Texture> library;
    return library;
}

}  // namespace lh
