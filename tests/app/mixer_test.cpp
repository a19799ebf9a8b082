/*
 * Checks the level the mixer puts out as sources are turned down, muted, paused, stopped, hidden
 * or added together. The clip is a constant 0.5, so a settled sample is simply 0.5 times the gains
 * on it, held at full scale.
 */
#include <vector>

#include "tests/app/mixer_fixture.hpp"

namespace lh::test {
namespace {

class MixerTest : public MixerFixture {
  protected:
    AudioSource* Source(float volume) { return Speaker(volume); }
    float Level() { return Block()[500]; }  // past the gain glide of the first block
};

TEST_F(MixerTest, LevelFollowsVolumeMuteAndListener) {
    AudioSource* s = Source(0.5f);
    s->Play();
    EXPECT_NEAR(Level(), 0.25f, 1e-3f);
    AudioListener::SetVolume(0.5f);
    // Lets one block pass while the gain glides from 0.5 to 0.25; the next then reads 0.5 * 0.25 =
    // 0.125.
    Level();
    EXPECT_NEAR(Level(), 0.125f, 1e-3f);
    s->mute = true;
    Level();
    EXPECT_NEAR(Level(), 0, 1e-4f);
    s->mute = false;
    AudioListener::SetPause(true);
    Level();
    EXPECT_NEAR(Level(), 0, 1e-4f);
}

TEST_F(MixerTest, StoppedOrHiddenSourcesFallSilent) {
    AudioSource* s = Source(1);
    s->Play();
    EXPECT_GT(Level(), 0.4f);
    s->Stop();
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(mixer.activeVoices(), 0);
    s->Play();
    EXPECT_GT(Level(), 0.4f);
    s->gameObject().SetActive(false);
    EXPECT_EQ(Level(), 0);
}

TEST_F(MixerTest, SourcesAddUpAndClip) {
    for (int i = 0; i < 3; ++i) Source(1)->Play();
    EXPECT_EQ(Level(), 1.0f) << "three times 0.5 is held at full scale";
    EXPECT_EQ(mixer.activeVoices(), 3);
}

TEST_F(MixerTest, PlaybackMovesTheSourcesTimeOnInRealTime) {
    AudioSource* s = Source(1);
    s->Play();
    for (int i = 0; i < 30; ++i) Level();
    // Each block syncs with a step of 1/60 s, so 30 of them make 0.5 s. The tolerance is slightly
    // more than one step.
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
}

}  // namespace
}  // namespace lh::test
