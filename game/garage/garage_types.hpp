#pragma once

namespace lh {

class ComponentRegistry;

// The garage: the truck and trailer catalogue and the customisation, with their authored fields.
void RegisterGarageTypes(ComponentRegistry& registry);

}  // namespace lh
