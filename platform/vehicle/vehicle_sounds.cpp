/*
 * Plays a truck's sounds through audio sources that Bind looks up and keeps for the later calls.
 * The engine update runs both engine loops through one helper with opposite conditions, so
 * starting one stops the other.
 */
#include "platform/vehicle/vehicle_sounds.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"

namespace lh {
namespace {

void Loop(AudioSource* source, bool on, float pitch, float volume) {
    if (!source) return;
    source->pitch = pitch;
    source->volume = volume;
    // Play is called on the change alone, so a loop already playing is not restarted while its
    // pitch and volume follow the engine.
    if (on && !source->isPlaying()) {
        source->loop = true;
        source->Play();
    } else if (!on && source->isPlaying()) {
        source->Stop();
    }
}

}  // namespace

void VehicleSounds::Bind(Transform& truck) {
    for (size_t i = 0; i < kCount; ++i) {
        Transform* t = truck.Find(kPaths[i]);
        sources_[i] = t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
    }
}

void VehicleSounds::Play(Id id) {
    if (AudioSource* s = source(id)) s->Play();
}

void VehicleSounds::Stop(Id id) {
    if (AudioSource* s = source(id)) s->Stop();
}

void VehicleSounds::UpdateEngine(bool running, bool inside, float rpmFraction, float gas) {
    const float revs = std::clamp(rpmFraction, 0.0f, 1.0f);
    const float load = std::clamp(gas, 0.0f, 1.0f);
    const bool cabLoop = inside && source(kEngineInside);
    const float pitch = 0.6f + revs;
    // Inside without a cab source, gas 0.5 gives (0.35 + 0.325) * 0.4 = 0.27.
    Loop(source(kEngine), running && !cabLoop, pitch,
         (0.35f + 0.65f * load) * (inside ? 0.4f : 1.0f));
    Loop(source(kEngineInside), running && cabLoop, pitch, 0.25f + 0.35f * load);
}

}  // namespace lh
