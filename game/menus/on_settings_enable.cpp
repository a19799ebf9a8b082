/*
 * Runs the opening and closing of the in-game menu. OnEnable switches the controls' triggers off,
 * puts the saved values on them, stops time, fills in the profile and only then switches the
 * triggers on again. Sound, camera and the return to full speed are left to the MenuEnable on the
 * pause button, which OnEnable stores in pause and OnDisable uses again.
 */
#include "game/menus/on_settings_enable.hpp"

#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/menus/menu_enable.hpp"
#include "game/menus/setting_menu_buttons.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"

namespace lh {
namespace {

void SwitchOn(GameObject* panel, const std::string& path) {
    // Only the chosen toggle is set; switching off the others in its row is left to their toggle
    // group.
    if (auto* toggle = ComponentUnderPath<Toggle>(panel, path)) toggle->SetIsOn(true);
}

void SetSlider(GameObject* panel, const char* path, float value) {
    if (auto* slider = ComponentUnderPath<Slider>(panel, path)) slider->SetValue(value);
}

void SetText(GameObject* from, const char* path, const std::string& value) {
    if (auto* text = ComponentUnderPath<Text>(from, path)) text->text = value;
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

void OnSettingsEnable::Awake() {
    // Wake the tabs that hold the settings once, so that their toggles know their groups and
    // their handlers are bound before the first opening sets them.
    for (GameObject* tab : {settings.Get(), controls.Get()}) {
        if (tab && !tab->activeSelf()) {
            tab->SetActive(true);
            tab->SetActive(false);
        }
    }
}

void OnSettingsEnable::SetTrigger(bool trigger, GameObject* item) {
    if (!item) return;
    for (Transform* child : item->transform().children()) {
        // The depth matches paths such as "Gear/Auto": the child is the row and the grandchild is
        // the control. A control placed higher or deeper keeps its old trigger.
        for (Transform* grandchild : child->children()) {
            if (auto* control = grandchild->gameObject().GetComponent<SettingMenuButtons>()) {
                control->triggerChange = trigger;
            }
        }
    }
}

void OnSettingsEnable::OnEnable() {
    if (!Prefs::member()) SetActiveIfFound(FindIncludingHidden(scene_paths::kRemoveAds), false);
    // With the trigger off, SettingMenuButtons::OnClicked returns at once, so setting a toggle or
    // slider below neither saves a value nor counts towards an ad.
    for (GameObject* tab : {settings.Get(), nav.Get(), controls.Get(), garage.Get()})
        SetTrigger(false, tab);
    pause = FindIncludingHidden(scene_paths::kPause);
    // This also stops a ramp left over from the last closing, which would otherwise go on raising
    // the time scale after it is set to 0 below.
    if (auto* menu = pause ? pause->GetComponent<MenuEnable>() : nullptr) menu->Enabled();

    ShowSavedValues();
    // The job board on the Navigation tab refreshes its current-job panel itself as the tab
    // shows.
    GameObject* catalogue = DescendantByPath(garage.Get(), "Garage");
    if (auto* list = FindLinkOn<GarageLink>(catalogue)) list->SetNavTruck(Prefs::CurrentTruck());

    Time::SetTimeScale(0);
    Time::SetFixedDeltaTime(0);
    ShowProfile();

    for (GameObject* tab : {settings.Get(), nav.Get(), controls.Get(), garage.Get()})
        SetTrigger(true, tab);
    // The list is built here only if the menu opens with the Garage tab showing, and after
    // SetNavTruck has been given the current truck.
    if (garage && garage->activeSelf()) {
        if (auto* list = FindLinkOn<GarageLink>(catalogue)) list->SetList();
    }
    SetActiveIfFound(FindIncludingHidden(scene_paths::kTransition), false);
    Resources::UnloadUnusedAssets();
}

void OnSettingsEnable::OnDisable() {
    // Uses the object found by the last OnEnable; if there was none, time stays as the menu left
    // it.
    if (auto* menu = pause ? pause->GetComponent<MenuEnable>() : nullptr) menu->Disabled();
}

void OnSettingsEnable::ShowSavedValues() const {
    GameObject* c = controls.Get();
    const int controller = Prefs::Controller();
    // 0 and 1 have their own toggles and any other value shows "Steering", in line with the 0, 1
    // and 2 that SettingMenuButtons passes to ChangeController.
    SwitchOn(c, std::string("Controllers/") + (controller == 0   ? "Button"
                                               : controller == 1 ? "Tilt"
                                                                 : "Steering"));
    SwitchOn(c, std::string("Gear/") + (Prefs::Gear() == "Auto" ? "Auto" : "Manual"));
    SetSlider(c, "Sensitivity/Slider", Prefs::Sensitivity());

    GameObject* s = settings.Get();
    const float resolution = Prefs::Resolution();
    // The value is a divisor, so a larger one means a lower resolution: 1 selects "100", 1.5
    // selects "75" and the rest "50". Comparing floats with == works here because 1 and 1.5 have
    // exact float forms.
    SwitchOn(s, std::string("Resolution/") + (resolution == 1      ? "100"
                                              : resolution == 1.5f ? "75"
                                                                   : "50"));
    const std::string quality = Prefs::Quality();
    SwitchOn(
        s, "Graphics/" + (quality == "High" || quality == "Medium" ? quality : std::string("Low")));
    SwitchOn(s, std::string("Shadows/") + OnOff(Prefs::Shadows() == "On"));
    SetSlider(s, "Sound/Slider", Prefs::Audio());
    SwitchOn(s, std::string("Grass/") + OnOff(Prefs::Grass() == "On"));
    SwitchOn(s, std::string("ImageEffects/") + OnOff(Prefs::ColorGrading()));
    SwitchOn(s, std::string("Bloom/") + OnOff(Prefs::Bloom()));
}

void OnSettingsEnable::ShowProfile() const {
    const std::string money = RavoTools::MoneyStr(Prefs::Money());
    GameObject* profile = DescendantByPath(nav.Get(), "Panel/Profile/Panel");
    SetText(profile, "Balance", money);
    SetText(profile, "Experience", std::to_string(Prefs::Level()));
    if (auto* ring = ComponentUnderPath<Image>(profile, "Logo/Ring")) {
        // A level that needs no experience would divide by zero, so the ring stays empty then.
        // With 250 points out of 1000 needed it is filled to 0.25.
        const int32_t needed = RavoTools::XpToLevelUp(Prefs::Level());
        ring->SetFillAmount(
            needed > 0 ? static_cast<float>(Prefs::Xp()) / static_cast<float>(needed) : 0.0f);
    }
    if (auto* balance = ComponentAtPath<Text>(scene_paths::kGarageBalance)) balance->text = money;
}

}  // namespace lh
