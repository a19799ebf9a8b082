#pragma once

namespace lh {

class ComponentRegistry;

// The UI widgets with their authored fields, for scene and prefab files.
void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace lh
