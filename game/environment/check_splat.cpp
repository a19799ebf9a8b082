#include "game/environment/check_splat.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/environment/splat_change.hpp"

namespace lh {
namespace {

// Only marked ground tiles on the ground layer are swapped.
SplatChange* TileOf(const Collider& other) {
    GameObject& go = other.gameObject();
    return go.layer == Layers::kTerrain ? go.GetComponent<SplatChange>() : nullptr;
}

}  // namespace

void CheckSplat::OnTriggerEnter(Collider& other) {
    SplatChange* tile = TileOf(other);
    if (!tile) return;
    if (auto* renderer = other.GetComponent<MeshRenderer>()) {
        renderer->SetSharedMaterials(tile->materials);
    }
}

void CheckSplat::OnTriggerExit(Collider& other) {
    // Without a grass material the tile keeps what it has rather than losing its surface.
    if (!TileOf(other) || !grass) return;
    if (auto* renderer = other.GetComponent<MeshRenderer>()) renderer->SetSharedMaterials({grass});
}

}  // namespace lh
