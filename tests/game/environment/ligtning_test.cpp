#include <gtest/gtest.h>

#include "tests/game/environment/weather_fixture.hpp"

namespace lh::test {
namespace {

class LigtningTest : public WeatherFixture {
  protected:
    // The lightning shown as a shower begins, at a fixed strength.
    void Show(float strength) {
        Step();
        ligtning->rainIntensity = strength;
        rain->gameObject().SetActive(true);
        ligtning->gameObject().SetActive(true);
    }
    // Frames of 0.1 s until the next counter step has run.
    void NextCount() {
        const float before = ligtning->lastStrike;
        for (int i = 0; i < 20 && ligtning->lastStrike == before; ++i) Step(0.1f);
    }
};

TEST_F(LigtningTest, TheFirstStrikeComesAtFifteenAndFlashesForOneSecond) {
    Show(0.8f);
    for (int count = 7; count < 15; ++count) {
        NextCount();
        EXPECT_EQ(ligtning->lastStrike, count);
        EXPECT_FALSE(ligtning->striking) << count;
    }
    NextCount();
    EXPECT_TRUE(ligtning->striking);
    // Over the flash the sky is lit most of the time and the remembered brightness shows
    // between.
    int lit = 0, frames = 0;
    while (ligtning->striking && frames < 100) {
        Step(0.01f);
        ++frames;
        if (sky->atmosphere.brightness == Ligtning::kFlashBrightness) ++lit;
    }
    EXPECT_GT(frames, 90);
    EXPECT_GT(lit, frames / 2);
    Step(0.01f);
    EXPECT_FLOAT_EQ(sky->atmosphere.brightness, 1.3f) << "back to the brightness before it";
    EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(bolt1->activeSelf());
    EXPECT_FALSE(bolt2->activeSelf());
}

struct StrengthCase {
    const char* name;
    float strength;
    bool flashes;
};

class LigtningStrength : public LigtningTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(LigtningStrength, FlashesOnlyAboveHalfStrengthButThunderSoundsEither) {
    Show(GetParam().strength);
    bool flashed = false;
    for (int i = 0; i < 9; ++i) {
        NextCount();
        flashed = flashed || ligtning->striking;
    }
    EXPECT_EQ(flashed, GetParam().flashes);
    // The counter restarts two seconds after the strike time; thunder the second after.
    NextCount();
    NextCount();
    EXPECT_EQ(ligtning->lastStrike, 0);
    EXPECT_GE(ligtning->nextStrike, 15);
    EXPECT_LE(ligtning->nextStrike, 24);
    NextCount();
    ASSERT_TRUE(ligtning->audio1);
    EXPECT_TRUE(ligtning->audio1->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Strengths, LigtningStrength,
                         ::testing::Values(StrengthCase{"Weak", 0.3f, false},
                                           StrengthCase{"Half", 0.5f, false},
                                           StrengthCase{"JustAbove", 0.51f, true},
                                           StrengthCase{"Full", 1.0f, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(LigtningTest, ThunderIsQuieterFromTheCab) {
    for (const bool inCab : {false, true}) {
        weather->SetWiperSoundMuted(!inCab);
        ligtning->lastStrike = 0;
        Show(0.8f);
        if (ligtning->audio1) ligtning->audio1->Stop();
        NextCount();
        ASSERT_TRUE(ligtning->audio1->isPlaying());
        EXPECT_FLOAT_EQ(ligtning->audio1->volume, inCab ? 0.2f : 1.0f) << inCab;
        ligtning->gameObject().SetActive(false);
    }
}

TEST_F(LigtningTest, HidingItMidFlashDarkensAndStopsTheCounterWhichCarriesOver) {
    Show(0.9f);
    for (int i = 0; i < 9; ++i) NextCount();
    ASSERT_TRUE(ligtning->striking);
    Step(0.01f);
    ligtning->gameObject().SetActive(false);
    EXPECT_FALSE(ligtning->striking);
    EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(bolt1->activeSelf());
    EXPECT_FLOAT_EQ(sky->atmosphere.brightness, 1.5f);
    const float count = ligtning->lastStrike;
    Step(0.1f, 30);
    EXPECT_EQ(ligtning->lastStrike, count);
    ligtning->gameObject().SetActive(true);
    NextCount();
    EXPECT_EQ(ligtning->lastStrike, count + 1);
}

// Over a whole shower, with its fade in and out, a flash starts only while the weather's
// strength is above a half.
TEST_F(WeatherFixture, FlashesOnlyWhileTheShowerIsAboveHalfStrength) {
    Random::InitState(11);
    weather->rainMinuteMin = weather->rainMinuteMax = 0.2f;
    weather->durationMin = weather->durationMax = 1.5f;
    Step();
    weather->intensity = 0.6f;  // the weakest shower rises past a half slowly
    int flashes = 0;
    bool was = false;
    for (int i = 0; i < 20 * 60 * 4; ++i) {
        Step(0.05f);
        if (ligtning->striking && !was) {
            ++flashes;
            EXPECT_GT(weather->currentIntensity, 0.5f);
        }
        was = ligtning->striking;
    }
    EXPECT_GT(flashes, 0);
}

}  // namespace
}  // namespace lh::test
