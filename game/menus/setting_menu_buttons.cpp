/*
 * Carries out what a single control in the settings menu stands for, chosen by its Button text.
 * Awake binds whichever control sits on the object to OnClicked, which checks triggerChange, calls
 * Apply and then counts the change towards an ad. Apply reads the slider or toggle and passes the
 * choice to a helper, which looks up its target in the scene at that moment. A target that is
 * missing is skipped.
 */
#include "game/menus/setting_menu_buttons.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

// This makes 10,000,000 ticks a second: 3600 * 10,000,000 = 36,000,000,000. The product does not
// fit in 32 bits, hence int64_t.
constexpr int64_t kTicksPerHour = 36'000'000'000;

GraphicsSettingsLink* SceneGraphics() {
    return FindLinkOn<GraphicsSettingsLink>(GameObject::FindWithTag("MainCamera"));
}

// The picture size is divided by this, so 2 is the coarsest choice and 1 the finest.
void SetResolution(float divisor) {
    if (GraphicsSettingsLink* graphics = SceneGraphics()) graphics->SetResolution(divisor);
}

void SetPostEffects() {
    if (GraphicsSettingsLink* graphics = SceneGraphics()) graphics->_setPostEffects();
}

void SetShadows(bool on) {
    // Saved before the look-up, so the choice is kept even where the sky is missing.
    Prefs::SetShadows(on ? "On" : "Off");
    if (auto* sky = ComponentAtPath<SkyDome>(scene_paths::kSkyDome))
        sky->sun().shadows = on ? LightShadows::Hard : LightShadows::None;
}

void SetGrass(bool on) {
    Prefs::SetGrass(on ? "On" : "Off");
    GameObject* map = FindIncludingHidden("Map");
    if (!map) return;
    for (Transform* section : map->transform().children()) {
        const std::string& name = section->gameObject().name;
        // These two children of the map are left alone; in the others a child named "Grass" is
        // switched, if there is one.
        if (name == "Cities" || name == "LoadMap") continue;
        SetActiveIfFound(DescendantByPath(&section->gameObject(), "Grass"), on);
    }
}

TouchControlsLink* TouchControls() {
    return FindLinkOn<TouchControlsLink>(FindIncludingHidden(scene_paths::kControls));
}

// Nothing is saved here, unlike in SetGear: without the touch controls in the scene the call has
// no effect.
void ChangeController(int index) {
    if (TouchControlsLink* controls = TouchControls()) controls->ChangeController(index);
}

void SetGear(bool automatic) {
    // Saved before the look-ups, so the choice is kept even where there is no truck or no touch
    // controls.
    Prefs::SetGear(automatic ? "Auto" : "Manual");
    if (VehicleController* truck = FindPlayerTruck()) truck->automaticGear = automatic;
    GameObject* controls = FindIncludingHidden(scene_paths::kControls);
    SetActiveIfFound(DescendantByPath(controls, "Gear"), automatic);
    SetActiveIfFound(DescendantByPath(controls, "ManualGear"), !automatic);
}

void AddOneHour() {
    // One hour of ticks forward, so 23:xx goes on to 0:xx of the next day.
    if (auto* sky = ComponentAtPath<SkyDome>(scene_paths::kSkyDome))
        sky->SetTicks(sky->ticks() + kTicksPerHour);
}

}  // namespace

void SettingMenuButtons::Awake() {
    GameObject& self = gameObject();
    // Only the first match in the order toggle, slider, button is bound, as there is one listener_
    // for all three. The button type is written lh::Button because the member string Button hides
    // it.
    if (auto* toggle = self.GetComponent<Toggle>()) {
        listener_ = toggle->onValueChanged.AddListener([this](bool) { OnClicked(); });
    } else if (auto* slider = self.GetComponent<Slider>()) {
        listener_ = slider->onValueChanged.AddListener([this](float) { OnClicked(); });
    } else if (auto* button = self.GetComponent<lh::Button>()) {
        listener_ = button->onClick.AddListener([this] { OnClicked(); });
    }
}

void SettingMenuButtons::OnDestroy() {
    GameObject& self = gameObject();
    if (auto* toggle = self.GetComponent<Toggle>())
        toggle->onValueChanged.RemoveListener(listener_);
    if (auto* slider = self.GetComponent<Slider>())
        slider->onValueChanged.RemoveListener(listener_);
    if (auto* button = self.GetComponent<lh::Button>()) button->onClick.RemoveListener(listener_);
}

bool SettingMenuButtons::IsOn() const {
    const auto* toggle = GetComponent<Toggle>();
    // A control without a toggle counts as on, so that a plain button gets past the check in
    // Apply.
    return !toggle || toggle->isOn();
}

void SettingMenuButtons::OnClicked() {
    // OnSettingsEnable clears this while it fills in the saved values, so that showing a setting
    // does not apply it.
    if (!triggerChange) return;
    Apply();
    if (AdBridgeLink* ads = GetAdBridge()) ads->ShowCountedInterstitial(2, 3, "inter_risk");
}

void SettingMenuButtons::Apply() {
    const std::string_view b = Button;
    // The sliders come before the IsOn check because their value, not an on state, is the setting.
    if (b == "Sound" || b == "Sensitivity") {
        const auto* slider = GetComponent<Slider>();
        if (!slider) return;
        const float value = slider->value();
        if (b == "Sound") {
            AudioListener::SetVolume(value);
            Prefs::SetAudio(value);
            return;
        }
        Prefs::SetSensitivity(value);
        // The preference is already saved by now, so a scene without touch controls only misses
        // the live update. The steering wheel is told after the controls have received the new
        // value.
        if (TouchControlsLink* controls = TouchControls()) {
            controls->SetSensitivity(value);
            if (auto* wheel = FindLinkOn<SteeringWheelLink>(
                    FindIncludingHidden(scene_paths::kSteeringWheel))) {
                wheel->SetChanges();
            }
        }
        return;
    }
    if (b == "Time") {
        AddOneHour();
        return;
    }
    // Picking one toggle switches off another in its group, and that one's listener runs as well.
    // Without this check, choosing "ShadowOn" would also run "ShadowOff" for the toggle being
    // switched off, and the result would depend on which came last.
    if (!IsOn()) return;
    // A Button text that matches no branch does nothing here, though OnClicked still counts the
    // click.
    if (b == "Res50")
        SetResolution(2);
    else if (b == "Res75")
        SetResolution(1.5f);
    else if (b == "Res100")
        SetResolution(1);
    else if (b == "QualityLow" || b == "QualityMedium" || b == "QualityHigh")
        SetQuality(b);
    else if (b == "ShadowOn")
        SetShadows(true);
    else if (b == "ShadowOff")
        SetShadows(false);
    else if (b == "ColorOn" || b == "ColorOff") {
        // Saved first, because _setPostEffects is called without the new value.
        Prefs::SetColorGrading(b == "ColorOn");
        SetPostEffects();
    } else if (b == "BloomOn" || b == "BloomOff") {
        Prefs::SetBloom(b == "BloomOn");
        SetPostEffects();
    } else if (b == "GrassOn")
        SetGrass(true);
    else if (b == "GrassOff")
        SetGrass(false);
    else if (b == "ControllerButton")
        ChangeController(0);
    else if (b == "ControllerTilt")
        ChangeController(1);
    else if (b == "ControllerSteer")
        ChangeController(2);
    else if (b == "GearAutomatic")
        SetGear(true);
    else if (b == "GearManual")
        SetGear(false);
}

}  // namespace lh
