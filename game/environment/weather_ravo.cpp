/*
 * Runs a repeating cycle of dry spell and shower, and spreads the shower's strength over sky, fog,
 * roads, windscreen and sound. The coroutine counts steps and only flips startRain and stopRain;
 * Update then moves currentIntensity towards its target each frame and passes it to SetRain, which
 * writes the scene. Awake must record the dry sky and fog before the first SetRain, because wet
 * values are computed from them. The wiper step takes a similar route: it is stored at once, but
 * reaches the blades and motor at the next weather step. SetWipers rebinds everything that belongs
 * to the truck.
 */
#include "game/environment/weather_ravo.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/animation.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/environment/ligtning.hpp"
#include "game/environment/wiper_anim.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

constexpr float kDryGloss = 0.7f, kWetGloss = 0.2f;
constexpr float kDryOcclusion = 0.5f, kWetOcclusion = -0.3f;
// Just after a pass of the blades this much of the drops is left on the glass.
constexpr float kWipedCover = 0.15f;

std::shared_ptr<Material> MaterialOf(GameObject* go) {
    auto* renderer = go ? go->GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->sharedMaterialPtr() : nullptr;
}

}  // namespace

void WeatherRavo::Awake() {
    sky = ComponentAtPath<SkyDome>(scene_paths::kSkyDome);
    rainParticle = ComponentAtPath<RainEffect>(scene_paths::kRain);
    ligtning = ComponentAtPath<Ligtning>("Assets/Rain/Ligtning");
    motor_ = GetComponent<AudioSource>();
    if (SkyDome* s = sky.Get()) {
        orjCoverage = s->clouds.coverage;
        orjAttenuation = s->clouds.attenuation;
        orjBrightness = s->atmosphere.brightness;
        orjCloudBrightness = s->clouds.brightness;
    }
    orjFog = RenderSettings::fogEndDistance;
    // SetRain first runs when a shower begins, so the roads need their dry values from here until
    // then.
    for (const auto& m : RoadMaterials) {
        if (!m) continue;
        m->SetFloat("_GlossMapScale", kDryGloss);
        m->SetFloat("_OcclusionStrength", kDryOcclusion);
    }
    DrawWeather();
}

void WeatherRavo::OnEnable() {
    // Enabling again must not leave a second loop running, or the minutes would pass twice as
    // fast.
    StopAllCoroutines();
    StartCoroutine(WeatherLoop());
}

void WeatherRavo::Start() { SetWipers(); }

void WeatherRavo::DrawWeather() {
    rainMinute = Random::Range(rainMinuteMin, rainMinuteMax);
    duration = Random::Range(durationMin, durationMax);
    intensity = Random::Range(0.6f, 1.0f);
}

Coroutine WeatherRavo::WeatherLoop() {
    for (;;) {
        // A wait of zero or less falls back to one second. Each step adds 1 to timer whatever the
        // wait, so a shortWait of 0.5 would make the weather pass at double speed.
        co_await WaitForSeconds{shortWait > 0 ? shortWait : 1.0f};
        WeatherStep();
    }
}

void WeatherRavo::WeatherStep() {
    timer += 1;
    minutes = timer / 60;
    // Both limits are in minutes with fractions: a rainMinute of 2.5 is reached when timer is 150.
    if (!startRain && minutes >= rainMinute) {
        StartShower();
    } else if (startRain && !stopRain && duration <= minutes) {
        // startRain is cleared before the new draw, so Update does not chase the next shower's
        // intensity while this one fades out.
        startRain = false;
        stopRain = true;
        timer = minutes = 0;
        DrawWeather();
    }
    ApplyWipers();
}

// Switches on what SetRain(0) switched off; SetRain itself never activates these objects. The
// strength is left alone, so the rise starts from whatever currentIntensity holds.
void WeatherRavo::StartShower() {
    startRain = true;
    stopRain = false;
    timer = minutes = 0;
    if (RainEffect* rain = rainParticle.Get()) rain->gameObject().SetActive(true);
    if (Ligtning* l = ligtning.Get()) l->gameObject().SetActive(true);
    if (SkyDome* s = sky.Get())
        SetActiveIfFound(DescendantByPath(&s->gameObject(), "Lightning"), true);
    SetWindscreenWet(true);
}

// Every change of the wiper step is applied, however quickly the steps follow each other.
void WeatherRavo::ApplyWipers() {
    if (wiperSpeed == appliedWiperSpeed_) return;
    appliedWiperSpeed_ = wiperSpeed;
    if (wiperSpeed == 1 || wiperSpeed == 2) {
        ShowWipers(wiperSpeed == 1 ? kSlowWipe : kFastWipe);
        isWiperSet = true;
        isWiperSet1 = wiperSpeed == 2;
        return;
    }
    // The blades are only asked to stop and hide at the end of their sweep, while the motor falls
    // silent at once.
    isWiperSet = isWiperSet1 = false;
    if (WiperAnim* a = anim.Get()) a->off();
    if (WiperAnim* a = anim1.Get()) a->off();
    if (AudioSource* m = motor_.Get()) m->Stop();
}

void WeatherRavo::ShowWipers(float speed) {
    // A wiper still finishing its last sweep before switching off keeps going instead.
    for (WiperAnim* a : {anim.Get(), anim1.Get()}) {
        if (!a) continue;
        a->setOff = false;
        a->gameObject().SetActive(true);
    }
    // The speed is set even in mid-sweep; Play is kept for an animation that stands still, so a
    // change from slow to fast does not start the sweep over.
    for (Animation* a : {anmtr1.Get(), anmtr2.Get()}) {
        if (!a) continue;
        a->speed = speed;
        if (!a->isPlaying()) a->Play();
    }
    if (AudioSource* m = motor_.Get()) {
        m->pitch = speed;
        if (!m->isPlaying()) m->Play();
    }
}

void WeatherRavo::Update() {
    // The step is a share of the remaining gap, so fades start fast and slow down: towards 0.8 the
    // rain reaches about 0.5 after ten seconds.
    const float step = Time::deltaTime() * kFadeRate;
    if (startRain && currentIntensity != intensity) {
        currentIntensity = Lerp(currentIntensity, intensity, step);
        SetRain(currentIntensity);
        if (currentIntensity == intensity) startRain = false;
    }
    if (stopRain && currentIntensity != 0) {
        currentIntensity = Lerp(currentIntensity, 0, step);
        SetRain(currentIntensity);
        // The fade out alone would creep towards 0 without arriving. Below 0.05, about 30 seconds
        // after full strength, it snaps to 0 so that SetRain can switch the effects off.
        if (currentIntensity <= kDryBelow) {
            currentIntensity = 0;
            SetRain(0);
            stopRain = false;
        }
    }
    // The blades clear the glass as they pass; between passes the drops gather again.
    if (appliedWiperSpeed_ != 0 && currentIntensity > 0)
        SetDropsAlpha(currentIntensity * DropCover());
}

// Writes one strength, 0 to 1, to the whole scene. Sky and fog are worked out from the recorded
// dry values, so repeated calls do not add up. With a dry fog end of 500 and fogEndMin 100,
// strength 0.5 gives 200 and strength 1 stops at 100; a dry fog end of 80 stays at 80.
void WeatherRavo::SetRain(float value) {
    if (Ligtning* l = ligtning.Get()) l->rainIntensity = value;
    if (RainEffect* rain = rainParticle.Get()) rain->SetIntensity(value);
    if (SkyDome* s = sky.Get()) {
        s->atmosphere.fogginess = value;
        s->clouds.coverage = orjCoverage + 0.5f * value;
        s->clouds.attenuation = orjAttenuation - 0.1f * value;
        s->clouds.sharpness = value;
        s->clouds.brightness = orjCloudBrightness - 0.3f * value;
        s->atmosphere.brightness = orjBrightness - 0.5f * value;
    }
    // The fog end never reaches 0 (or passes it): the scene would vanish into the fog.
    RenderSettings::fogEndDistance = std::max(orjFog - 600 * value, std::min(fogEndMin, orjFog));
    SetDropsAlpha(appliedWiperSpeed_ != 0 ? value * DropCover() : value);
    for (const auto& m : RoadMaterials) {
        if (!m) continue;
        m->SetFloat("_GlossMapScale", kDryGloss + kWetGloss * value);
        m->SetFloat("_OcclusionStrength", kDryOcclusion + kWetOcclusion * value);
    }
    // Exactly 0 means the shower is over, and only then are the effect objects switched off.
    // During a fade they must stay active.
    if (value != 0) return;
    SetDropsAlpha(0);
    if (RainEffect* rain = rainParticle.Get()) rain->gameObject().SetActive(false);
    if (SkyDome* s = sky.Get())
        SetActiveIfFound(DescendantByPath(&s->gameObject(), "Lightning"), false);
    if (Ligtning* l = ligtning.Get()) l->gameObject().SetActive(false);
    SetWindscreenWet(false);
}

void WeatherRavo::SetWindscreenWet(bool wet) {
    SetActiveIfFound(DescendantByPath(wipers.Get(), "Rain"), wet);
    SetActiveIfFound(DescendantByPath(wipers.Get(), "Rain2"), wet);
}

// Sets the opacity of both halves of the windscreen, skipping a missing material or one that
// already has this alpha.
void WeatherRavo::SetDropsAlpha(float alpha) {
    for (Material* m : {rainDrops.get(), rainDrops2_.get()}) {
        if (m && m->color().a != alpha) m->SetColor(Color{1, 1, 1, alpha});
    }
}

// Share of the drops left on the glass, taken from how far the first wiper's clip has run: 0.15 at
// its start, 0.575 halfway, 1 at its end. Without a playing sweep nothing is wiped and the share
// is 1.
float WeatherRavo::DropCover() const {
    const Animation* sweep = anmtr1.Get();
    const AnimationClip* clip = sweep && sweep->isPlaying() ? sweep->Find(sweep->clip) : nullptr;
    if (!clip || clip->length() <= 0) return 1;
    const float sincePass = std::clamp(sweep->time() / clip->length(), 0.0f, 1.0f);
    return kWipedCover + (1 - kWipedCover) * sincePass;
}

// Must run again whenever the player's truck changes, since wipers, drops and animations are
// looked up under it. The applied step is shown directly, because ApplyWipers would see no change
// and return.
void WeatherRavo::SetWipers() {
    VehicleController* truck = FindPlayerTruck();
    GameObject* found =
        DescendantByPath(truck ? &truck->gameObject() : nullptr, "Chassis/Head/Interior/Wiper");
    wipers = found;
    rainDrops = MaterialOf(DescendantByPath(found, "Rain"));
    rainDrops2_ = MaterialOf(DescendantByPath(found, "Rain2"));
    // When both halves share one material, a single reference is enough to fade it.
    if (rainDrops2_ == rainDrops) rainDrops2_.reset();
    GameObject* wiper1 = DescendantByPath(found, "Wiper1");
    GameObject* wiper2 = DescendantByPath(found, "Wiper2");
    anim = wiper1 ? wiper1->GetComponent<WiperAnim>() : nullptr;
    anim1 = wiper2 ? wiper2->GetComponent<WiperAnim>() : nullptr;
    anmtr1 = wiper1 ? wiper1->GetComponent<Animation>() : nullptr;
    anmtr2 = wiper2 ? wiper2->GetComponent<Animation>() : nullptr;
    // A new truck comes with its wipers parked and a dry windscreen: give it the weather and
    // the wiper step the player had.
    if (appliedWiperSpeed_ != 0) ShowWipers(appliedWiperSpeed_ == 1 ? kSlowWipe : kFastWipe);
    const bool wet = currentIntensity > 0 || startRain;
    SetWindscreenWet(wet);
    SetDropsAlpha(wet ? currentIntensity : 0);
}

// Muting leaves the motor playing, so it is heard again in mid-run when the camera returns to the
// cab.
void WeatherRavo::SetWiperSoundMuted(bool muted) {
    listenerInCab_ = !muted;
    if (AudioSource* m = motor_.Get()) m->mute = muted;
}

// The shader is looked up before any material is touched, so an unknown name returns false and
// leaves the roads as they were.
bool WeatherRavo::SetRoadShader(std::string_view shaderName) {
    const Shader* shader = Shader::Find(shaderName);
    if (!shader) return false;
    for (const auto& m : RoadMaterials) {
        if (m) m->SetShader(shader);
    }
    return true;
}

}  // namespace lh
