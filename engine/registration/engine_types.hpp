#pragma once
namespace lh {

class ComponentRegistry;

// Explicit registration of the engine's own component types (static libraries drop
// self-registering initialisers, so start-up and tests call these). Each engine folder
// registers its own types; this calls them all and installs the content loaders, which is why
// it sits above every folder it names.
void RegisterEngineTypes(ComponentRegistry& registry);

}  // namespace lh
