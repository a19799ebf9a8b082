#pragma once

namespace lh {

class ComponentRegistry;

// The driving-scene controller's authored fields, for scene files.
void RegisterSceneTypes(ComponentRegistry& registry);

}  // namespace lh
