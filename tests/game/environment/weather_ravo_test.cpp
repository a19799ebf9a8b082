/*
 * Follows the weather through a full cycle of dry spell, shower and fade, then checks single
 * effects by setting the rain directly. The cycle runs over several seeds and reads the drawn
 * values back, so its expectations come from the draw and not from fixed times. The remaining
 * tests cover the fog's floor, the pause and the road shaders.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/shader.hpp"
#include "tests/game/environment/weather_fixture.hpp"

namespace lh::test {
namespace {

// The parameter is the random seed. WithParamInterface adds it to a fixture that is already a
// gtest class, where TestWithParam would bring in a second Test base.
class WeatherCycle : public WeatherFixture, public ::testing::WithParamInterface<uint32_t> {};

// With the default ranges each seed gives another spell and shower; every one keeps to them.
TEST_P(WeatherCycle, ShowersStartAfterTheDrySpellAndFadeAfterTheirDuration) {
    // Replaces the fixture's seed before the first frame; later, the seeds could no longer decide
    // the spell and shower read below.
    Random::InitState(GetParam());
    Step();  // first frame
    const float dry = weather->rainMinute;
    const float shower = weather->duration;
    const float target = weather->intensity;
    ASSERT_GE(dry, 2);
    ASSERT_LE(dry, 4);
    ASSERT_GE(shower, 2);
    ASSERT_LE(shower, 5);
    ASSERT_GE(target, 0.6f);
    ASSERT_LE(target, 1);

    const float started = Until([&] { return weather->startRain; }, 300);
    // A spell of 2.51 minutes is 150.6 seconds, rounded up to 151, and a start from 149.99 to
    // 152.01 passes. The two bounds after it are the limits of 2 and 4 minutes with one second to
    // spare.
    EXPECT_NEAR(started, std::ceil(dry * 60), 1.01f);
    EXPECT_GE(started, 119);
    EXPECT_LE(started, 241);
    EXPECT_TRUE(rain->gameObject().activeSelf());
    EXPECT_TRUE(ligtning->gameObject().activeSelf());
    EXPECT_TRUE(truck.drops1->activeSelf());
    EXPECT_TRUE(truck.drops2->activeSelf());

    const float lasted = Until([&] { return weather->stopRain; }, 400);
    EXPECT_NEAR(lasted, std::ceil(shower * 60), 1.01f);
    // Even the weakest target, 0.6, lies above 0.5, so this bound holds for each seed, while the
    // strength is still short of its target when the shower ends.
    EXPECT_GT(weather->currentIntensity, 0.5f) << "a shower of 2 minutes reaches its strength";
    EXPECT_LT(weather->currentIntensity, target);

    // The fade ends at 0.05 and puts everything of the shower away.
    const float faded = Until([&] { return !weather->stopRain; }, 120);
    // Until gives 0 if the fade was over at once and -1 if it outlasts 120 seconds, and both fail
    // here.
    EXPECT_GT(faded, 0);
    EXPECT_EQ(weather->currentIntensity, 0);
    EXPECT_FALSE(rain->gameObject().activeSelf());
    EXPECT_FALSE(ligtning->gameObject().activeSelf());
    EXPECT_FALSE(truck.drops1->activeSelf());
    EXPECT_EQ(DropsAlpha(truck), 0);
    EXPECT_EQ(RenderSettings::fogEndDistance, 1000);
    EXPECT_FLOAT_EQ(road->GetFloat("_GlossMapScale"), 0.7f);
    EXPECT_FLOAT_EQ(sky->atmosphere.brightness, 1.5f) << "after a shower, whatever it was";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WeatherCycle, ::testing::Values(1u, 2u, 3u, 42u, 1234u),
                         [](const auto& c) { return "Seed" + std::to_string(c.param); });

TEST_F(WeatherFixture, TheRainGreysTheSkyClosesTheFogInAndWetsTheRoads) {
    Step();
    EXPECT_FLOAT_EQ(road->GetFloat("_GlossMapScale"), 0.7f);
    EXPECT_FLOAT_EQ(road->GetFloat("_OcclusionStrength"), 0.5f);
    // A copy by value, because SetRain changes sky->clouds and the cloud checks measure the shift
    // from the dry state.
    const SkyClouds dry = sky->clouds;

    weather->SetRain(1);
    // Full rain takes 600 off the fog distance: 1000 - 600 = 400.
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 400);
    EXPECT_FLOAT_EQ(road->GetFloat("_GlossMapScale"), 0.9f);
    EXPECT_FLOAT_EQ(road->GetFloat("_OcclusionStrength"), 0.2f);
    EXPECT_FLOAT_EQ(sky->atmosphere.fogginess, 1);
    EXPECT_FLOAT_EQ(sky->atmosphere.brightness, 1.3f - 0.5f);
    EXPECT_FLOAT_EQ(sky->clouds.coverage, dry.coverage + 0.5f);
    EXPECT_FLOAT_EQ(sky->clouds.attenuation, dry.attenuation - 0.1f);
    EXPECT_FLOAT_EQ(sky->clouds.sharpness, 1);
    EXPECT_FLOAT_EQ(sky->clouds.brightness, dry.brightness - 0.3f);
    EXPECT_FLOAT_EQ(rain->intensity(), 1);
    EXPECT_FLOAT_EQ(ligtning->rainIntensity, 1);
    EXPECT_FLOAT_EQ(DropsAlpha(truck), 1);

    weather->SetRain(0.5f);
    // Counted from the dry distance, 1000 - 600 * 0.5 = 700. Counting from the current 400 would
    // give 100, so repeated calls do not add up.
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 700);
    EXPECT_FLOAT_EQ(DropsAlpha(truck), 0.5f);
}

// The scene's own fog is nearer than the rain takes away: it stops at the floor.
class NearFog : public WeatherFixture {
  protected:
    // With 300 as the dry distance, rain of 0.5 already uses it up: 300 - 600 * 0.5 = 0.
    NearFog() : WeatherFixture(300) {}
};

TEST_F(NearFog, TheFogEndNeverReachesZero) {
    Step();
    // Without the floor these three would give 0, -180 and -300.
    for (float v : {0.5f, 0.8f, 1.0f}) {
        weather->SetRain(v);
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, weather->fogEndMin) << v;
    }
    // Light rain stays above the floor, 300 - 600 * 0.1 = 240, and no rain gives the full 300
    // back, so the floor has not replaced the dry distance.
    weather->SetRain(0.1f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 240);
    weather->SetRain(0);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 300);
}

TEST_F(WeatherFixture, TheWeatherStandsStillWhileTheGameIsPaused) {
    Step();
    Seconds(30);
    const float timer = weather->timer;
    Time::SetTimeScale(0);
    // 600 seconds is longer than the longest dry spell of 240, so a timer that ran on would have
    // started the rain. The 30 seconds before the pause are well below the shortest spell of 120.
    Seconds(600);
    EXPECT_EQ(weather->timer, timer);
    EXPECT_FALSE(weather->startRain);
}

TEST_F(WeatherFixture, RoadShadersFollowThePresetsAndAnUnknownNameChangesNothing) {
    Step();
    EXPECT_TRUE(weather->SetRoadShader("Mobile/Diffuse"));
    EXPECT_EQ(road->shader()->name(), "Mobile/Diffuse");
    // The misspelt name is deliberate: it is refused with false and the shader set before stays.
    EXPECT_FALSE(weather->SetRoadShader("Mobile/Difuse"));
    EXPECT_EQ(road->shader()->name(), "Mobile/Diffuse");
    EXPECT_TRUE(weather->SetRoadShader("Standard (Specular setup)"));
    EXPECT_EQ(road->shader()->name(), "Standard (Specular setup)");
    // A lookup by the link type on the weather's object must lead to this same component.
    EXPECT_EQ(FindLinkOn<RoadSurfacesLink>(&weather->gameObject()), weather);
}

}  // namespace
}  // namespace lh::test
