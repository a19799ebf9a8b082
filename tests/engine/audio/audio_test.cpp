/*
 * Checks the synthesised clips sample by sample, then steps the audio system by chosen frame times
 * and follows each source through its position, playing state and one-shot list. No sound needs to
 * be heard: a one-second test clip makes the expected positions simple sums. The listener's volume
 * and pause are static, so tests that change them reset them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh {
namespace {

TEST(AudioClip, EverySynthesisedClipIsDeterministicAndInRange) {
    for (const std::string& name : AudioClip::SynthesizedNames()) {
        // Two separate clips of the same name are made, so equal samples come from repeatable
        // synthesis and not from a shared object.
        auto a = AudioClip::Synthesize(name);
        auto b = AudioClip::Synthesize(name);
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->isGenerated());  // nothing is made before it is needed
        const auto& samples = a->samples();
        ASSERT_EQ(samples.size(), a->sampleCount()) << name;
        ASSERT_GT(samples.size(), 0u) << name;
        EXPECT_EQ(samples, b->samples()) << name;
        float peak = 0;
        for (float s : samples) {
            // NaN needs its own check: std::max keeps the old peak when compared with NaN, so the
            // range test below would miss it.
            ASSERT_FALSE(std::isnan(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.01f) << name << " is silent";
        EXPECT_EQ(a->frequency(), 44100);
    }
}

TEST(AudioClip, VariantsDifferAndUnknownNamesGiveNothing) {
    EXPECT_NE(AudioClip::Synthesize("AirBrake")->samples(),
              AudioClip::Synthesize("AirBrake2")->samples());
    EXPECT_EQ(AudioClip::Synthesize("Kazoo"), nullptr);
    EXPECT_EQ(AudioClips().Find("Kazoo"), nullptr);
    // Synthesize makes a new clip per call, while the library hands out the same one again.
    EXPECT_EQ(AudioClips().Find("Horn"), AudioClips().Find("Horn"));  // shared
    EXPECT_NEAR(AudioClips().Find("Horn")->length(), 1.0f, 1e-4f);
}

class AudioSourceTest : public test::SceneFixture {
  protected:
    AudioSourceTest() {
        AudioListener::Reset();
        loop.AddSystem(SystemSlot::Audio, &audio);
        go = Make("Horn");
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        // 44100 samples at 44100 per second last 1 s, so positions in these tests read directly as
        // fractions of the clip.
        source->clip = std::make_shared<AudioClip>("Beep", std::vector<float>(44100, 0.5f));  // 1 s
    }
    ~AudioSourceTest() override { AudioListener::Reset(); }
    AudioSystem audio;
    GameObject* go = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayRunsToTheEndOfAClipThatDoesNotLoop) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(0.25f, 2);
    EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
    // Four steps of 0.25 s reach the 1 s end; the source then stops and its position returns to 0.
    Step(0.25f, 2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsPitchSpeedsUpPauseHolds) {
    source->loop = true;
    source->pitch = 2;
    source->Play();
    // 0.75 s at pitch 2 advances 1.5 s, which wraps round the 1 s clip to 0.5.
    Step(0.75f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
    source->Pause();
    Step(0.5f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
    // UnPause resumes after Pause, whereas Stop below also puts the position back to 0.
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, PlaysOnEnableAndStopsWhenHidden) {
    source->playOnAwake = true;
    // The object was active before the flag was set, so it is switched off first to get a fresh
    // enable.
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);  // the horn object is shown to sound
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, RealTimeDrivesPlaybackEvenAtTimeScaleZero) {
    source->Play();
    Time::SetTimeScale(0);  // the menu tune plays while the game is frozen
    Step(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
    // The listener's pause, unlike time scale 0, does hold playback: another 0.25 s leaves the
    // position at 0.5.
    AudioListener::SetPause(true);
    Step(0.25f);
    EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, NoClipMeansSilenceAndOneShotsEnd) {
    source->clip.reset();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // A one-shot brings its own clip, so it plays on a source without one and is dropped from the
    // list when it ends.
    source->PlayOneShot(AudioClips().Find("Click"), 0.5f);
    ASSERT_EQ(source->oneShots().size(), 1u);
    Step(0.1f);
    EXPECT_TRUE(source->oneShots().empty());
}

TEST(AudioListener, VolumeIsClamped) {
    AudioListener::SetVolume(1.7f);
    EXPECT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0);
    // NaN is neither below 0 nor above 1, so a plain clamp would let it through.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::volume(), 0);
    AudioListener::SetVolume(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    AudioListener::Reset();
}

}  // namespace
}  // namespace lh
