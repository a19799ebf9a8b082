#pragma once

namespace lh {

class ComponentRegistry;

// The start screen, with its authored fields.
void RegisterStartTypes(ComponentRegistry& registry);

}  // namespace lh
