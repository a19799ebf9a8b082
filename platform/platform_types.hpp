#pragma once

namespace lh {

class ComponentRegistry;

// The stand-in packages' components with their authored fields, for scene and prefab files.
void RegisterPlatformTypes(ComponentRegistry& registry);

}  // namespace lh
