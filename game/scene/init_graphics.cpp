/*
 * Applies the saved graphics, sound and control settings and keeps the lighting in step with the
 * sky. _setPostEffects sets exposure and bloom for the present moment; a routine then calls
 * _UpdateReflectionIntensity repeatedly to follow the sky from there. Both write to the same post
 * profile and share cgm, a working copy of its colour grading, together with the day and night
 * flags that decide when the exposure may move. RenderCubeMap borrows the main camera for one
 * picture and gives it back unchanged.
 */
#include <algorithm>
#include <utility>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/cab/steering_wheel.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "game/scene/init.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

constexpr float kNightExposure = 1.5f;
constexpr float kMinReflection = 0.25f;
constexpr float kCubeMapHeight = 10;
constexpr float kCubeMapFar = 1500;

// An unknown quality name, or no registered handler, leaves the current quality as it is.
void ApplyQualityPreset(const std::string& quality) {
    std::string_view preset;
    if (quality == "High")
        preset = "QualityHigh";
    else if (quality == "Medium")
        preset = "QualityMedium";
    else if (quality == "Low")
        preset = "QualityLow";
    if (preset.empty()) return;
    if (QualityPresetHandler apply = GetQualityPresetHandler()) apply(preset);
}

void LayOutManualGear() {
    GameObject* controls = FindIncludingHidden(scene_paths::kControls);
    SetActiveIfFound(DescendantByPath(controls, "Gear"), false);
    SetActiveIfFound(DescendantByPath(controls, "ManualGear"), true);
    if (auto* down = ComponentUnderPath<RectTransform>(controls, "ManualGear/Down")) {
        // The "Down" button gets a different size and place for controller 1.
        const bool tilt = Prefs::Controller() == 1;
        down->sizeDelta = tilt ? Vector2(148, 85) : Vector2(160, 85);
        down->SetAnchoredPosition(tilt ? Vector2(-119.1f, 121.2f) : Vector2(-294.7f, 42.3f));
    }
}

}  // namespace

void Init::LoadSettings() {
    ApplyQualityPreset(Prefs::Quality());
    const std::string shadows = Prefs::Shadows();
    // Any other saved text leaves the sun's shadows as the scene has them.
    if (sky && (shadows == "On" || shadows == "Off")) {
        sky->sun().shadows = shadows == "On" ? LightShadows::Hard : LightShadows::None;
    }
    _setPostEffects();
    // Nothing here returns to automatic: "Auto" relies on the truck and the controls still being
    // as the scene created them.
    if (Prefs::Gear() != "Auto") {
        if (VehicleController* controller = TruckController()) controller->automaticGear = false;
        LayOutManualGear();
    }
    AudioListener::SetVolume(Prefs::Audio());
    if (auto* controls = ComponentAtPath<MobileButtons>(scene_paths::kControls))
        controls->sensitivity = Prefs::Sensitivity();
}

// Each call starts from the stored native size, so repeated changes do not add up. With 1080 by
// 2340 and a divisor of 1.5 the result is 720 by 1560, swapped below to 1560 by 720.
void Init::SetResolution(float res) {
    // Written as a negation so that NaN is refused as well as zero and negatives; nothing has been
    // saved or changed by then.
    if (!(res > 0)) {
        Log::Error("Resolution divisor " + std::to_string(res) + " refused: it must be above 0");
        return;
    }
    const Store& store = Store::Instance();
    int w = static_cast<int>(static_cast<float>(store.GetInt(store_keys::kWidth)) / res);
    int h = static_cast<int>(static_cast<float>(store.GetInt(store_keys::kHeight)) / res);
    // The game runs in landscape, whichever way the device was held when the size was recorded.
    if (w < h) std::swap(w, h);
    Prefs::SetResolution(res);
    Screen::SetResolution(w, h, true);
    if (vcc) vcc->mouseOrbit.SetSpeeds(res);
    if (FindIncludingHidden(scene_paths::kControls)) {
        if (auto* wheelControl = ComponentAtPath<SteeringWheel>(scene_paths::kSteeringWheel)) {
            wheelControl->SetChanges();
        }
    }
}

void Init::_setPostEffects() {
    isColorGradingOn = Prefs::ColorGrading();
    isBloomOn = Prefs::Bloom();
    const bool night = sky && sky->isNight();
    if (isColorGradingOn || isBloomOn) {
        // An existing component is reused, so changing a setting does not stack a second one.
        behaviour = GetComponent<PostProcessing>();
        if (!behaviour) behaviour = gameObject().AddComponent<PostProcessing>();
        behaviour->profile = PostProfile::Load("PostProfile");
        if (PostProfile* profile = behaviour->profile.get()) {
            // cgm is copied out, changed and written back when grading is on; later exposure steps
            // carry on from this copy.
            cgm = profile->colorGrading;
            profile->bloom.enabled = !night && isBloomOn;
            const float x = night ? kNightExposure : 0;
            exposure = x;
            if (isColorGradingOn) {
                cgm.postExposure = x;
                cgm.enabled = true;
                profile->colorGrading = cgm;
                if (sky) sky->colorRange = ColorRange::HDR;
            } else {
                if (sky) sky->colorRange = ColorRange::LDR;
                profile->colorGrading.enabled = false;
            }
        }
    } else if (auto* post = GetComponent<PostProcessing>()) {
        // With both effects off the component goes and the reference is cleared, so the lighting
        // step finds no profile to write to.
        Destroy(post);
        behaviour.Reset();
    }
    // Only the flag of the present half of the day is raised; the other keeps its value.
    if (!night) {
        exposure = 0;
        daySet = true;
    } else {
        exposure = kNightExposure;
        nightSet = true;
    }
}

void Init::_UpdateReflectionIntensity() {
    if (!sky) return;
    const float l = sky->dayNightValue();
    // Reflections never drop below a quarter, however dark it gets.
    RenderSettings::reflectionIntensity = std::max(l, kMinReflection);
    if (isInterior) {
        const Color fog = sky->fogColor();
        // The tint is slightly brighter than the fog.
        const Color tint{fog.r + 0.1f, fog.g + 0.1f, fog.b + 0.1f, fog.a + 1};
        if (interior) interior->SetColor("_EmisColor", tint);
        if (wheel) wheel->SetColor("_EmisColor", tint);
    }
    PostProfile* profile = behaviour ? behaviour->profile.get() : nullptr;
    // Work is done only when the day value has moved since the last call. With both flags set the
    // exposure is frozen until the switch between day and night below clears one of them.
    if (isColorGradingOn && !(nightSet && daySet) && l != lerp) {
        // Falls linearly with daylight: 0 gives 1.5, 0.5 gives 0.75 and 1 gives 0. Results up to
        // 0.01, from a day value of about 0.993, snap to 0.
        exposure = kNightExposure - kNightExposure * l;
        if (exposure >= kNightExposure) {
            exposure = kNightExposure;
            nightSet = true;
        } else if (exposure <= 0.01f) {
            exposure = 0;
            daySet = true;
        }
        cgm.postExposure = std::clamp(exposure, 0.0f, kNightExposure);
        if (profile) profile->colorGrading.postExposure = cgm.postExposure;
    }
    // Remembered even with grading off, so the comparison above stays current.
    lerp = l;

    const bool night = sky->isNight();
    // isEnabled remembers which side was applied last, so sun and bloom switch once per change. It
    // starts true, which makes a start at night turn the sun off on the first call.
    if (!night && !isEnabled) {
        sky->sun().SetEnabled(true);
        if (isBloomOn && profile) profile->bloom.enabled = true;
        isEnabled = true;
        nightSet = false;
    } else if (night && isEnabled) {
        sky->sun().SetEnabled(false);
        if (isBloomOn && profile) profile->bloom.enabled = false;
        isEnabled = false;
        daySet = false;
    }
}

Coroutine Init::UpdateReflectionIntensity() {
    while (true) {
        _UpdateReflectionIntensity();
        // shortWait is read again each round, so a new value counts from the next wait.
        co_await WaitForSeconds{shortWait};
    }
}

void Init::RenderCubeMap() {
    Camera* camera = OwnCamera();
    if (!camera || !truck) return;
    Transform& self = transform();
    // Position, mask and far plane are kept because this is the camera the player looks through;
    // all three must be put back after the picture.
    const Vector3 position = self.position();
    const uint32_t mask = camera->cullingMask;
    const float far = camera->farClipPlane;

    // The picture is taken from 10 units above the truck, with a mask limited to the surroundings.
    self.SetPosition(truck->transform().position() + Vector3(0, kCubeMapHeight, 0));
    camera->farClipPlane = kCubeMapFar;
    camera->cullingMask = Layers::GetMask(
        {"Default", "Road", "PlayerBlock", "World", "Props", "Buildings", "Tree", "FarPlane"});
    camera->RenderToCubemap(std::dynamic_pointer_cast<Cubemap>(Textures().Find("Cubemap")));

    camera->cullingMask = mask;
    camera->farClipPlane = far;
    self.SetPosition(position);
}

}  // namespace lh
