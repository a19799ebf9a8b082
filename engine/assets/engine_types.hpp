#pragma once
namespace lh {

class ComponentRegistry;

// Explicit registration of the engine's own component types (static libraries drop
// self-registering initialisers, so start-up and tests call these).
void RegisterEngineTypes(ComponentRegistry& registry);

// Each engine folder registers its own types; RegisterEngineTypes calls them all.
void RegisterUiTypes(ComponentRegistry& registry);
void RegisterRenderTypes(ComponentRegistry& registry);
void RegisterAudioTypes(ComponentRegistry& registry);

}  // namespace lh
