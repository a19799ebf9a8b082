#include "engine/registration/engine_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/render/gltf_loader.hpp"
#include "engine/render/material_loader.hpp"
#include "engine/render/render_types.hpp"
#include "engine/render/texture_loader.hpp"
#include "engine/ui/ui_types.hpp"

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
