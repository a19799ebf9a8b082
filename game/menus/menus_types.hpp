#pragma once

namespace lh {

class ComponentRegistry;

// The in-game menu and its panels, with their authored fields.
void RegisterMenusTypes(ComponentRegistry& registry);

}  // namespace lh
