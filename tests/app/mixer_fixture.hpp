/*
 * Runs the audio mixer by hand: Speaker puts a source in the scene, and Block syncs the mixer with
 * the scene, then mixes the next 512 stereo frames. The mixer lives as long as the test, so gains
 * and voices carry on from block to block. The static listener state is reset before and after
 * each test.
 */
#pragma once
#include <memory>
#include <vector>

#include "app/longhaul/audio/mixer.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "support/scene_fixture.hpp"

namespace lh::test {

// The mixer without a device: Sync reads the sources, Mix fills an interleaved stereo block.
class MixerFixture : public SceneFixture {
  protected:
    static constexpr int kFrames = 512;

    void SetUp() override {
        AudioListener::Reset();
        // Output runs at the clips' own rate, so no resampling blurs the expected levels.
        mixer.SetOutputRate(AudioClip::kFrequency);
        constant = std::make_shared<AudioClip>("Constant", std::vector<float>(44100, 0.5f));
    }
    void TearDown() override { AudioListener::Reset(); }

    // A speaker playing a constant 0.5, not started.
    AudioSource* Speaker(float volume = 1, const Vector3& position = Vector3(0)) {
        GameObject* o = Make("Speaker");
        o->transform().SetPosition(position);
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = constant;
        s->volume = volume;
        return s;
    }
    std::vector<float> Block() {
        mixer.Sync(*scene, 1.0f / 60);
        // Two floats a frame: left at index 2i, right at 2i + 1.
        std::vector<float> out(kFrames * 2);
        mixer.Mix(out.data(), kFrames);
        return out;
    }

    app::AudioMixer mixer;
    std::shared_ptr<AudioClip> constant;
};

}  // namespace lh::test
