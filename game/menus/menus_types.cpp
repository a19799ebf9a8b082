/*
 * Makes the menu's components known to the registry, tying each type and its listed members to
 * text names through member pointers. The last step installs SettingMenuButtons::SetQuality as the
 * quality preset handler, so a preset can be applied without going through a menu button.
 */
#include "game/menus/menus_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/audio/audio_codecs.hpp"
#include "engine/render/camera.hpp"
#include "game/common/links.hpp"
#include "game/menus/close_panel.hpp"
#include "game/menus/map_labels.hpp"
#include "game/menus/menu_change.hpp"
#include "game/menus/menu_enable.hpp"
#include "game/menus/on_settings_enable.hpp"
#include "game/menus/open_panel.hpp"
#include "game/menus/orbit_map.hpp"
#include "game/menus/setting_menu_buttons.hpp"

namespace lh {

// A member that is not listed here keeps the initial value from its class until code sets it. The
// text names stand apart from the C++ names, so renaming a member leaves its text name as it was.
void RegisterMenusTypes(ComponentRegistry& registry) {
    registry.Add<ClosePanel>("ClosePanel").Field("panel", &ClosePanel::panel);
    registry.Add<OpenPanel>("OpenPanel")
        .Field("panel", &OpenPanel::panel)
        .Field("blockedBy", &OpenPanel::blockedBy);
    registry.Add<SettingMenuButtons>("SettingMenuButtons")
        .Field("Button", &SettingMenuButtons::Button)
        .Field("triggerChange", &SettingMenuButtons::triggerChange);
    registry.Add<OnSettingsEnable>("OnSettingsEnable")
        .Field("settings", &OnSettingsEnable::settings)
        .Field("nav", &OnSettingsEnable::nav)
        .Field("controls", &OnSettingsEnable::controls)
        .Field("garage", &OnSettingsEnable::garage)
        .Field("showAd", &OnSettingsEnable::showAd);
    // The four normal icons, such as navSprite, are left out: MenuChange::Awake reads them from
    // the tab images.
    registry.Add<MenuChange>("MenuChange")
        .Field("settings", &MenuChange::settings)
        .Field("nav", &MenuChange::nav)
        .Field("controls", &MenuChange::controls)
        .Field("garage", &MenuChange::garage)
        .Field("settingsSelected", &MenuChange::settingsSelected)
        .Field("navSelected", &MenuChange::navSelected)
        .Field("controlsSelected", &MenuChange::controlsSelected)
        .Field("garageSelected", &MenuChange::garageSelected);
    registry.Add<MenuEnable>("MenuEnable")
        .Field("song", &MenuEnable::song)
        .Field("MenuNav", &MenuEnable::MenuNav);
    // m_orbitX, m_orbitY and distance are not listed, so the map starts from the class's own 1039,
    // -1065 and 70, which ApplyLimits then clamps to the limits listed here.
    registry.Add<OrbitMap>("OrbitMap")
        .Field("MinX", &OrbitMap::MinX)
        .Field("MaxX", &OrbitMap::MaxX)
        .Field("MinY", &OrbitMap::MinY)
        .Field("MaxY", &OrbitMap::MaxY)
        .Field("MinD", &OrbitMap::MinD)
        .Field("MaxD", &OrbitMap::MaxD)
        .Field("horizontalSpeed", &OrbitMap::horizontalSpeed)
        .Field("verticalSpeed", &OrbitMap::verticalSpeed)
        .Field("distanceSpeed", &OrbitMap::distanceSpeed)
        .Field("NavCam", &OrbitMap::NavCam);
    registry.Add<MapLabels>("MapLabels")
        .Field("mapCamera", &MapLabels::mapCamera)
        .Field("lift", &MapLabels::lift);
    // The driving scene applies the saved preset through this.
    SetQualityPresetHandler(&SettingMenuButtons::SetQuality);
}

}  // namespace lh
