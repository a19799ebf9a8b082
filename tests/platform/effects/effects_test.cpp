/*
 * Checks how shared post-processing profiles and the rain component react to their inputs. A
 * profile is fetched by name and handed out as shared data, so an edit through one pointer is seen
 * by the next load, and the fixture resets the profiles around each test. The rain tests set a
 * single intensity and read back particle count, volume and sound playback, then switch the
 * component or its object off.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/effects/post_profile.hpp"
#include "platform/effects/rain_effect.hpp"
#include "support/scene_fixture.hpp"

namespace lh {
namespace {

class EffectsTest : public test::SceneFixture {
  protected:
    // Reset on both sides of a test: these tests write to the shared profile, and the edited
    // values would otherwise carry over into the next one.
    EffectsTest() { PostProfile::ResetAll(); }
    ~EffectsTest() override { PostProfile::ResetAll(); }
};

TEST_F(EffectsTest, TheProfileResourceStartsWithBothEffectsOnAndIsShared) {
    auto profile = PostProfile::Load("PostProfile");
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->bloom.enabled);
    EXPECT_TRUE(profile->colorGrading.enabled);
    EXPECT_EQ(profile->colorGrading.postExposure, 0);

    profile->colorGrading.postExposure = 1.5f;
    EXPECT_EQ(PostProfile::Load("PostProfile")->colorGrading.postExposure, 1.5f);
}

TEST_F(EffectsTest, AnUnknownProfileIsNullWithAnErrorLine) {
    std::vector<std::string> errors;
    // The lambda refers to the local vector, so the earlier sink has to be back in place before
    // the test returns. That is done ahead of the ASSERT, which can leave early.
    auto previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    EXPECT_EQ(PostProfile::Load("NoSuchProfile"), nullptr);
    Log::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NoSuchProfile"), std::string::npos);
}

TEST_F(EffectsTest, PostProcessingAppliesOnlyWhileEnabledWithAProfile) {
    GameObject* camera = Make("Main Camera");
    auto* post = camera->AddComponent<PostProcessing>();
    EXPECT_FALSE(post->bloomActive());  // no profile yet
    post->profile = PostProfile::Load("PostProfile");
    EXPECT_TRUE(post->bloomActive());
    EXPECT_TRUE(post->colorGradingActive());
    post->profile->bloom.enabled = false;
    EXPECT_FALSE(post->bloomActive());
    post->SetEnabled(false);
    EXPECT_FALSE(post->colorGradingActive());
}

TEST_F(EffectsTest, RainFollowsItsIntensityWithinRange) {
    auto* rain = Make("Rain")->AddComponent<RainEffect>();
    EXPECT_EQ(rain->intensity(), 0);
    EXPECT_EQ(rain->particleCount(), 0);
    ASSERT_NE(rain->sound(), nullptr);
    EXPECT_FALSE(rain->sound()->isPlaying());
    ASSERT_NE(rain->sound()->clip, nullptr);
    EXPECT_TRUE(rain->sound()->loop);

    struct Case {
        float set;
        float expect;
    };
    // Inputs outside 0 to 1 land on the nearer end. NaN has its own row because comparisons with
    // it are false, so it can slip through an ordinary clamp; it must read as 0.
    const Case cases[] = {
        {0.5f, 0.5f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        rain->SetIntensity(c.set);
        EXPECT_EQ(rain->intensity(), c.expect) << c.set;
    }
    rain->SetIntensity(0.5f);
    // Kept before the intensity is raised, to compare with the full values below.
    const int half = rain->particleCount();
    const float halfVolume = rain->soundVolume();
    rain->SetIntensity(1);
    EXPECT_EQ(rain->particleCount(), rain->maxParticles);
    EXPECT_EQ(half, rain->maxParticles / 2);
    EXPECT_GT(rain->soundVolume(), halfVolume);
    EXPECT_LE(rain->soundVolume(), rain->maxVolume);
    EXPECT_TRUE(rain->sound()->isPlaying());
    EXPECT_EQ(rain->sound()->volume, rain->soundVolume());
    rain->SetIntensity(0);
    EXPECT_FALSE(rain->sound()->isPlaying());
}

TEST_F(EffectsTest, RainStopsInATunnelAndWhenHidden) {
    GameObject* obj = Make("Rain");
    auto* rain = obj->AddComponent<RainEffect>();
    rain->SetIntensity(1);
    EXPECT_TRUE(rain->sound()->isPlaying());
    rain->SetEnabled(false);  // the tunnel disables the component
    EXPECT_EQ(rain->particleCount(), 0);
    EXPECT_EQ(rain->soundVolume(), 0);
    EXPECT_FALSE(rain->sound()->isPlaying());
    // Intensity is not set again here, so the earlier value of 1 has to survive the time spent
    // disabled.
    rain->SetEnabled(true);
    EXPECT_GT(rain->particleCount(), 0);
    EXPECT_TRUE(rain->sound()->isPlaying());
    obj->SetActive(false);  // dry weather hides the object
    EXPECT_EQ(rain->particleCount(), 0);
    EXPECT_FALSE(rain->sound()->isPlaying());
}

}  // namespace
}  // namespace lh
