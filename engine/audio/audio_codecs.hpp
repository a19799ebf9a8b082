#pragma once
// Scene-file fields that name audio clips: include before registering a component with one.
#include "engine/audio/audio_clip.hpp"
#include "engine/render/asset_codecs.hpp"

namespace lh {

// A clip by name: a synthesised sound ("Horn", "Thunder1") or one added to AudioClips().
template <>
class Codec<std::shared_ptr<AudioClip>> : public LibraryCodec<AudioClip> {
  public:
    explicit Codec(const ComponentRegistry&) : LibraryCodec<AudioClip>(&AudioClips, "audio clip") {}
};

}  // namespace lh
