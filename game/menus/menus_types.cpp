#include "game/menus/menus_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/menus/close_panel.hpp"

namespace lh {

void RegisterMenusTypes(ComponentRegistry& registry) {
    registry.Add<ClosePanel>("ClosePanel").Field("panel", &ClosePanel::panel);
}

}  // namespace lh
