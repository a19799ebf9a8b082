#pragma once

namespace lh {

class ComponentRegistry;

// The game's own component types with their authored fields, for scene and prefab files.
void RegisterGameTypes(ComponentRegistry& registry);

}  // namespace lh
