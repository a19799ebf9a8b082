#pragma once

namespace lh {

class ComponentRegistry;

// The render components (cameras, lights, mesh renderers, projectors) with their authored fields.
void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace lh
