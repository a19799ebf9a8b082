#pragma once
#include <vector>

#include "engine/assets/registry.hpp"

namespace lh {

// Live objects as file text, in the format the scene builder reads: transforms, flags,
// children and the registered fields of registered components. References to objects
// outside the written trees are written as null; unregistered components are left out.
Json WriteObject(const GameObject& root, const ComponentRegistry& registry);
Json WriteScene(const std::vector<GameObject*>& roots, const ComponentRegistry& registry);

}  // namespace lh
