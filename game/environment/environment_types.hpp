#pragma once

namespace lh {

class ComponentRegistry;

// The environment's components with their authored fields.
void RegisterEnvironmentTypes(ComponentRegistry& registry);

}  // namespace lh
