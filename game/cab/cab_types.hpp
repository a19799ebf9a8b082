#pragma once

namespace lh {

class ComponentRegistry;

// The cab's component types (dashboard, controls, camera rig, damage) with their authored
// fields, for scene and prefab files.
void RegisterCabTypes(ComponentRegistry& registry);

}  // namespace lh
