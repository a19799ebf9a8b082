/*
 * Advances the active sources by the frame's unscaled time, unless the listener is paused or no
 * time has passed.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"

namespace lh {

void AudioSystem::EndOfFrame() {
    if (AudioListener::pause()) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    for (AudioSource* source : AudioSource::active()) source->Advance(dt);
}

}  // namespace lh
