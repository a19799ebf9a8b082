/*
 * Resolves a paint name to its texture, with null standing for the unpainted finish.
 */
#include "game/common/fleet.hpp"

#include "engine/render/texture.hpp"

namespace lh::fleet {

std::shared_ptr<Texture> PaintTexture(std::string_view colour) {
    if (colour == kUnpainted) return nullptr;
    return Textures().Find("Truck/Colors/" + std::string(colour));
}

}  // namespace lh::fleet
