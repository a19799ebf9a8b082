#pragma once

namespace lh {

class ComponentRegistry;

// The traffic components that scene and prefab files may name.
void RegisterTrafficTypes(ComponentRegistry& registry);

}  // namespace lh
