#include "engine/assets/engine_types.hpp"

#include "engine/assets/gltf_loader.hpp"
#include "engine/assets/material_loader.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/texture_loader.hpp"
#include "engine/physics/physics_types.hpp"

namespace lh {

void RegisterEngineTypes(ComponentRegistry& registry) {
    // Render first: ui widgets may hold fields of render types (materials, textures).
    RegisterRenderTypes(registry);
    RegisterAudioTypes(registry);
    RegisterUiTypes(registry);
    RegisterPhysicsTypes(registry);
    // Files name textures by path; let the library find the ones not made in code.
    InstallTextureLoader();
    InstallMaterialLoader();
    InstallGltfLoader();
}

}  // namespace lh
