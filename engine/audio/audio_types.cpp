/*
 * Registers the two audio component types by name and gives AudioSource a named field for each of
 * its public settings.
 */
#include "engine/audio/audio_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/audio/audio_codecs.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"

namespace lh {

void RegisterAudioTypes(ComponentRegistry& registry) {
    // Play position, pause state and one-shots are not registered, so they are not among the
    // component's fields. The clip field relies on the Codec specialisation from audio_codecs.hpp.
    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
    registry.Add<AudioListener>("AudioListener");
}

}  // namespace lh
