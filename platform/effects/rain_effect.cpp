/*
 * Turns one intensity value into a drop count and a loop volume. Awake finds or creates the audio
 * source, then ApplySound matches it to the current state whenever the intensity changes or the
 * component is enabled.
 */
#include "platform/effects/rain_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"

namespace lh {

void RainEffect::Awake() {
    AudioSource* source = GetComponent<AudioSource>();
    // A source already on the object keeps its own clip and loop settings; only a newly added one
    // gets the rain loop.
    if (!source) {
        source = gameObject().AddComponent<AudioSource>();
        source->clip = AudioClip::Synthesize("Rain");
        source->loop = true;
        source->playOnAwake = false;
    }
    sound_ = source;
}

void RainEffect::OnEnable() { ApplySound(); }

void RainEffect::OnDisable() {
    if (AudioSource* s = sound_.Get()) s->Stop();
}

void RainEffect::SetIntensity(float value) {
    intensity_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    ApplySound();
}

int RainEffect::particleCount() const {
    if (!isActiveAndEnabled()) return 0;
    return static_cast<int>(
        std::lround(static_cast<float>(std::max(maxParticles, 0)) * intensity_));
}

float RainEffect::soundVolume() const {
    // Light rain is heard more than its share of drops suggests, hence the square root.
    return isActiveAndEnabled() ? maxVolume * std::sqrt(intensity_) : 0.0f;
}

void RainEffect::ApplySound() {
    AudioSource* s = sound_.Get();
    if (!s) return;
    const float volume = soundVolume();
    s->volume = volume;
    // Play is called only on a silent source, so a change of intensity adjusts the running loop
    // without starting it again.
    if (volume > 0 && !s->isPlaying()) s->Play();
    if (volume <= 0 && s->isPlaying()) s->Stop();
}

}  // namespace lh
