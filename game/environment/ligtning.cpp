/*
 * Runs lightning as a slow counter and a fast flicker. StrikeCounter calls CountStep, which starts
 * and ends a strike through the striking flag and later plays the thunder; Update reads that flag
 * each frame and flickers light, sky and bolts. When it drops, Update restores the sky once,
 * guarded by isSetFalse. OnEnable must bind before counting starts, and OnDisable ends a strike at
 * whatever point it has reached.
 */
#include "game/environment/ligtning.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/render/light.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/environment/weather_ravo.hpp"
#include "platform/sky/sky_dome.hpp"

namespace lh {
namespace {

// Bolts stand in a band ahead of the camera, up to this many degrees to either side.
constexpr float kBoltSpread = 50;

}  // namespace

// Looks up only what is still unset, so anything absent now is tried again at the next showing and
// the audio source is added once instead of at each showing.
void Ligtning::Bind() {
    if (!audio1) {
        audio1 = gameObject().AddComponent<AudioSource>();
        audio1->playOnAwake = false;
    }
    if (!myLight) myLight = GetComponent<Light>();
    if (!sky) sky = ComponentAtPath<SkyDome>(scene_paths::kSkyDome);
    if (!Lightning) Lightning = FindIncludingHidden("Assets/Sky Dome/Lightning/1");
    if (!Lightning2) Lightning2 = FindIncludingHidden("Assets/Sky Dome/Lightning/2");
    if (!cc) cc = ComponentAtPath<WeatherRavo>(scene_paths::kWeather);
}

void Ligtning::OnEnable() {
    Bind();
    StopAllCoroutines();
    StartCoroutine(StrikeCounter());
}

void Ligtning::OnDisable() {
    StopAllCoroutines();
    // Otherwise a strike cut short here would leave the first Update after the next showing to
    // write an old brightness back to the sky.
    isSetFalse = true;
    SetBrightness(kAfterShowerBrightness);
    SetBolts(false, false);
    SetLight(false);
    striking = false;
}

Coroutine Ligtning::StrikeCounter() {
    for (;;) {
        // An interval of zero or less falls back to one second.
        co_await WaitForSeconds{shortWait > 0 ? shortWait : 1.0f};
        CountStep();
    }
}

void Ligtning::CountStep() {
    lastStrike += 1;
    // With nextStrike at 15, step 15 strikes and step 16 ends the flash. Step 17 exceeds 16, so
    // the counter returns to 0 and draws a new target, and the step after that makes it 1 and
    // plays the thunder, three steps after the flash began.
    if (lastStrike != nextStrike) {
        striking = false;
    } else if (rainIntensity > 0.5f) {
        Strike();
    }
    if (lastStrike > nextStrike + 1) {
        lastStrike = 0;
        nextStrike = static_cast<float>(Random::RangeInclusive(15, 24));
    }
    if (lastStrike == 1) PlayThunder();
}

void Ligtning::Strike() {
    // The bolts' parent turns to where the player looks, give or take a little.
    if (GameObject* bolt = Lightning.Get(); bolt && bolt->transform().parent()) {
        Transform& parent = *bolt->transform().parent();
        if (GameObject* camera = GameObject::FindWithTag("MainCamera")) {
            const Transform& view = camera->transform();
            parent.SetPosition(view.position());
            // Only the yaw is taken, so the bolts stay upright when the player looks up or down. A
            // view at 90 degrees puts them between 40 and 140.
            const float yaw = view.eulerAngles().y + Random::Range(-kBoltSpread, kBoltSpread);
            parent.SetRotation(Euler(0, yaw, 0));
        }
    }
    striking = true;
    // Read before Update applies the first flash, or the flash's own brightness would be
    // remembered as the normal one.
    if (SkyDome* s = sky.Get()) brightness = s->atmosphere.brightness;
    isSetFalse = false;
}

void Ligtning::PlayThunder() {
    AudioSource* source = audio1.Get();
    if (!source || source->isPlaying() || strikeSound.empty()) return;
    // The size test belongs to the condition, so a single clip gives index 0 and the list is not
    // read past its end.
    const size_t pick = Random::value() > 0.5f || strikeSound.size() < 2 ? 0 : 1;
    source->clip = strikeSound[pick];
    const WeatherRavo* weather = cc.Get();
    source->volume = weather && weather->listenerInCab() ? kThunderVolumeInCab : 1.0f;
    source->Play();
}

void Ligtning::Update() {
    if (striking) {
        // Drawn anew each frame, which makes the flicker: the light is on in about nine frames of
        // ten, and the dark ones show the remembered brightness.
        const bool lit = Random::value() > 0.1f;
        SetLight(lit);
        SetBrightness(lit ? kFlashBrightness : brightness);
        const bool first = Random::value() > 0.6f;
        SetBolts(first, Random::value() > 0.7f);
    } else if (!isSetFalse) {
        isSetFalse = true;
        SetBrightness(brightness);
        SetBolts(false, false);
        SetLight(false);
    }
}

void Ligtning::SetBolts(bool first, bool second) {
    SetActiveIfFound(Lightning.Get(), first);
    SetActiveIfFound(Lightning2.Get(), second);
}

void Ligtning::SetLight(bool on) {
    if (Light* light = myLight.Get()) light->SetEnabled(on);
}

void Ligtning::SetBrightness(float value) {
    if (SkyDome* s = sky.Get()) s->atmosphere.brightness = value;
}

}  // namespace lh
