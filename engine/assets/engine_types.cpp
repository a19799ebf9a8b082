#include "engine/assets/engine_types.hpp"

#include "engine/assets/registry.hpp"

namespace lh {

void RegisterEngineTypes(ComponentRegistry& registry) {
    // Render first: ui widgets may hold fields of render types (materials, textures).
    RegisterRenderTypes(registry);
    RegisterAudioTypes(registry);
    RegisterUiTypes(registry);
    // PHYSICS TYPES: RegisterPhysicsTypes (engine/physics/physics_types.hpp) is wired here
    // by the lead.
}

}  // namespace lh
