#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "platform/effects/post_processing.hpp"
#include "tests/game/start/welcome_fixture.hpp"

namespace lh::test {
namespace {

std::vector<std::string> presetsApplied;
void RecordPreset(std::string_view preset) { presetsApplied.emplace_back(preset); }

class Quality : public WelcomeFixture {
  protected:
    Quality() {
        previousPreset_ = GetQualityPresetHandler();
        SetQualityPresetHandler(&RecordPreset);
        presetsApplied.clear();
        // A named player, rated at the first frame of the screen.
        Prefs::SetPlayer("Anna");
    }
    ~Quality() override { SetQualityPresetHandler(previousPreset_); }

    static WelcomeInit& Init() { return *ComponentAtPath<WelcomeInit>("Bg/RenderCam"); }
    static PostProcessing& Post() { return *ComponentAtPath<PostProcessing>("Bg/RenderCam"); }
    static std::vector<std::string> MarkersShown() {
        std::vector<std::string> shown;
        for (const char* band : {"Low", "Medium", "High"}) {
            if (GameObject::Find(std::string("UI/Quality/Bg/") + band + "/Green"))
                shown.push_back(band);
        }
        return shown;
    }

  private:
    QualityPresetHandler previousPreset_;
};

struct BandCase {
    const char* name;
    float score;
    const char* quality;
    const char* shadows;
    bool postEffects;
    const char* message;
};

class QualityBands : public Quality, public ::testing::WithParamInterface<BandCase> {};

// The first rating chooses everything from the score, shows it and never runs again. Off
// Android the recorded level is 2 whatever the band.
TEST_P(QualityBands, TheScoreChoosesTheGraphics) {
    const BandCase& c = GetParam();
    BenchmarkScore::score = c.score;
    Enter();
    ASSERT_TRUE(WaitForRating());
    EXPECT_EQ(Prefs::Quality(), c.quality);
    EXPECT_EQ(Prefs::Shadows(), c.shadows);
    EXPECT_EQ(Prefs::ColorGrading(), c.postEffects);
    EXPECT_EQ(Prefs::Bloom(), c.postEffects);
    EXPECT_EQ(Post().enabled(), c.postEffects);
    EXPECT_EQ(MarkersShown(), std::vector<std::string>{c.quality});
    EXPECT_EQ(ComponentAtPath<Text>("UI/Quality/Bg/Text")->text, c.message);
    EXPECT_TRUE(Shown("UI/Quality"));
    EXPECT_EQ(store().GetInt(store_keys::kIsQualitySet), 1);
    EXPECT_EQ(store().GetInt(store_keys::kIsQualitySet1), 1);
    EXPECT_EQ(store().GetInt(store_keys::kQualityLevel), 2) << "not Android";
    EXPECT_EQ(presetsApplied, std::vector<std::string>{std::string("Quality") + c.quality});
    ASSERT_TRUE(Post().profile);
    EXPECT_EQ(Post().profile->colorGrading.enabled, c.postEffects);
    EXPECT_EQ(Post().profile->bloom.enabled, c.postEffects);
}

constexpr const char* kLow = "Quality set to low by your device score.";
constexpr const char* kMedium = "Quality set to medium by your device score.";
constexpr const char* kHigh = "Quality set to high by your device score.";
INSTANTIATE_TEST_SUITE_P(
    Scores, QualityBands,
    ::testing::Values(BandCase{"Exactly12", 12, "Low", "Off", false, kLow},
                      BandCase{"Just12Point5", 12.5f, "Medium", "Off", true, kMedium},
                      BandCase{"Exactly15", 15, "Medium", "Off", true, kMedium},
                      // Between the written bands: medium, so every score has a band.
                      BandCase{"Gap15Point5", 15.5f, "Medium", "Off", true, kMedium},
                      BandCase{"Exactly16", 16, "High", "On", true, kHigh}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The screen's first frame is never held up by the measurement, and nothing is written from
// a measurement still running.
TEST_F(Quality, TheResultIsReadOnlyWhenTheBenchmarkIsDone) {
    BenchmarkScore::released = false;
    BenchmarkScore::score = 12;
    Enter();  // returns with the measurement still running
    for (int frame = 0; frame < 20; ++frame) Step();
    EXPECT_TRUE(Init().isRating());
    EXPECT_EQ(store().GetInt(store_keys::kIsQualitySet), 0);
    EXPECT_EQ(Prefs::Quality(), "High") << "the default, untouched";
    EXPECT_FALSE(Shown("UI/Quality"));
    Init().SetQuality();  // the name confirmed meanwhile: waits for the same result
    BenchmarkScore::released = true;
    ASSERT_TRUE(WaitForRating());
    EXPECT_EQ(Prefs::Quality(), "Low");
    EXPECT_EQ(BenchmarkScore::runs, 1);
}

// Once rated, a call only puts the saved post-effect switches on the screen's camera.
TEST_F(Quality, ASecondCallOnlyReappliesThePostEffectSwitches) {
    BenchmarkScore::score = 16;
    Enter();
    ASSERT_TRUE(WaitForRating());
    Prefs::SetQuality("Low");  // the player's own choice in the settings since
    Prefs::SetColorGrading(false);
    Prefs::SetBloom(true);
    presetsApplied.clear();
    Init().SetQuality();
    EXPECT_FALSE(Init().isRating());
    EXPECT_EQ(BenchmarkScore::runs, 1);
    EXPECT_EQ(Prefs::Quality(), "Low");
    EXPECT_TRUE(presetsApplied.empty());
    EXPECT_FALSE(Post().profile->colorGrading.enabled);
    EXPECT_TRUE(Post().profile->bloom.enabled);
}

// Rated before the level was recorded: the level comes from the score, bloom follows colour
// grading, the rest of the player's settings stay.
TEST_F(Quality, ARatingWithoutALevelRecordsOnlyTheLevel) {
    store().SetInt(store_keys::kIsQualitySet, 1);
    Prefs::SetQuality("Low");
    Prefs::SetShadows("On");
    Prefs::SetColorGrading(true);
    Prefs::SetBloom(false);
    BenchmarkScore::score = 13;
    Enter();
    ASSERT_TRUE(WaitForRating());
    EXPECT_EQ(store().GetInt(store_keys::kQualityLevel), 1);
    EXPECT_EQ(store().GetInt(store_keys::kIsQualitySet1), 1);
    EXPECT_EQ(Prefs::Quality(), "Low");
    EXPECT_EQ(Prefs::Shadows(), "On");
    EXPECT_TRUE(Prefs::Bloom());
    EXPECT_FALSE(Shown("UI/Quality")) << "nothing new to tell the player";
    EXPECT_TRUE(presetsApplied.empty());
}

}  // namespace
}  // namespace lh::test
