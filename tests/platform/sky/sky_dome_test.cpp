/*
 * Checks a sky component that keeps its clock in calendar ticks and derives the hour, sun and moon
 * directions, a day-night value and a fog colour from it. The tests set the clock by ticks or by
 * hour, then call RecomputeSunAndMoon or step a frame before they read the sun and fog values. The
 * fog colour also goes to the global RenderSettings, which is why the fixture resets it
 * afterwards.
 */
#include "platform/sky/sky_dome.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_settings.hpp"
#include "platform/sky/date_time.hpp"
#include "support/scene_fixture.hpp"

namespace lh {
namespace {

// Seconds and the tick fraction stay 0. A date the calendar lacks would come back as -1 rather
// than fail here, so pass real dates only.
int64_t At(int y, int mo, int d, int h, int mi = 0) {
    return TicksFromCivil({y, mo, d, h, mi, 0, 0});
}

class SkyDomeTest : public test::SceneFixture {
  protected:
    SkyDomeTest() { sky = Make("Sky Dome")->AddComponent<SkyDome>(); }
    ~SkyDomeTest() override { RenderSettings::Reset(); }  // the sky writes the scene's fog
    SkyDome* sky;
};

TEST_F(SkyDomeTest, TicksAreKeptExactlyAndHoursReadFromThem) {
    // Near 6.4e17 neighbouring doubles are 128 apart, so this single extra tick disappears if the
    // clock ever passes through floating point.
    const int64_t odd = At(2026, 12, 22, 7, 30) + 1;  // far past 2^53
    sky->SetTicks(odd);
    EXPECT_EQ(sky->ticks(), odd);
    EXPECT_NEAR(sky->hour(), 7.5f, 1e-5);
}

TEST_F(SkyDomeTest, SettingTheHourKeepsTheDateAndWrapsPastMidnight) {
    struct Case {
        int64_t start;
        float hour;
        int64_t expect;
    };
    // The hour counts from midnight of the current date, and values outside the day carry into its
    // neighbours: 25.5 on 10 May is 01:30 on 11 May, and -1 is 23:00 on 9 May. The last two rows
    // cross a year end and a leap day, where 48 hours from 28 February 2024 pass the 29th and
    // reach 1 March.
    const Case cases[] = {
        {At(2024, 5, 10, 10), 23, At(2024, 5, 10, 23)},
        {At(2024, 5, 10, 10), 24, At(2024, 5, 11, 0)},
        {At(2024, 5, 10, 10), 25.5f, At(2024, 5, 11, 1, 30)},
        {At(2024, 5, 10, 10), -1, At(2024, 5, 9, 23)},
        {At(2024, 12, 31, 23), 24, At(2025, 1, 1, 0)},
        {At(2024, 2, 28, 6), 48, At(2024, 3, 1, 0)},
    };
    for (const auto& c : cases) {
        sky->SetTicks(c.start);
        sky->SetHour(c.hour);
        EXPECT_EQ(sky->ticks(), c.expect) << c.hour;
        EXPECT_GE(sky->hour(), 0);
        EXPECT_LT(sky->hour(), 24);
    }
}

TEST_F(SkyDomeTest, TheTimeButtonAtElevenPmLandsOnTheNextDay) {
    sky->SetTicks(At(2024, 5, 10, 23, 30));
    // The hour reads 23.5, so 24.5 is set: the date moves on by one and the half hour stays.
    sky->SetHour(sky->hour() + 1);
    const CivilDateTime c = CivilFromTicks(sky->ticks());
    EXPECT_EQ(c.day, 11);
    EXPECT_EQ(c.hour, 0);
    EXPECT_EQ(c.minute, 30);
}

TEST_F(SkyDomeTest, BadClockValuesAreClampedWithAnErrorLine) {
    std::vector<std::string> errors;
    auto previous = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    sky->SetTicks(-1);
    EXPECT_EQ(sky->ticks(), 0);
    sky->SetTicks(kMaxClockTicks + 1);
    EXPECT_EQ(sky->ticks(), kMaxClockTicks);
    sky->SetTicks(At(2024, 1, 1, 5));
    // NaN has no nearer end to clamp to, so the clock keeps its time. It still logs an error, the
    // third one counted below.
    sky->SetHour(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(sky->ticks(), At(2024, 1, 1, 5));
    Log::SetSink(previous);
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SkyDomeTest, TheClockRunsWithGameTimeAtTheConfiguredRate) {
    sky->dayLengthMinutes = 48;  // a game day in 48 real minutes: 30 times real time
    const int64_t start = At(2024, 6, 1, 8) + 3;
    sky->SetTicks(start);
    // Each half-second frame adds 15 game seconds, and 96 of them make 24 minutes. The 3 odd ticks
    // in the start value show that no frame rounds the clock.
    Step(0.5f, 96);  // 48 seconds
    EXPECT_EQ(sky->ticks() - start, 24 * kTicksPerMinute);

    Time::SetTimeScale(0);  // menu open: the clock stands
    const int64_t paused = sky->ticks();
    Step(0.5f, 10);
    EXPECT_EQ(sky->ticks(), paused);

    Time::SetTimeScale(1);
    // A day length of 0 also stops the clock. The time scale is back at 1 first, so it cannot be
    // the reason the clock stands.
    sky->dayLengthMinutes = 0;
    Step(0.5f, 10);
    EXPECT_EQ(sky->ticks(), paused);
}

TEST_F(SkyDomeTest, DayNightValueIsZeroAtMidnightOneAtNoonAndRisesThroughDawn) {
    // The 21st lies at or near a solstice or equinox in four of these months, so the lowest and
    // highest noon sun are both covered.
    for (int month : {1, 3, 6, 9, 12}) {
        const int64_t midnight = At(2024, month, 21, 0);
        sky->SetTicks(midnight);
        sky->RecomputeSunAndMoon();
        EXPECT_EQ(sky->dayNightValue(), 0) << month;
        EXPECT_TRUE(sky->isNight());
        EXPECT_FALSE(sky->isDay());
        EXPECT_EQ(sky->sun().intensity, 0);

        sky->SetHour(12);
        sky->RecomputeSunAndMoon();
        EXPECT_EQ(sky->dayNightValue(), 1) << month;
        EXPECT_TRUE(sky->isDay());
        EXPECT_GT(sky->sun().intensity, 0);
        // The light shines from the sun.
        EXPECT_NEAR(glm::length(sky->sun().transform().forward() + sky->sunDirection()), 0, 1e-4);
        EXPECT_GT(sky->sunDirection().y, 0);
        EXPECT_LT(sky->sunDirection().z, 0);  // due south at noon
        EXPECT_NEAR(glm::length(sky->moonDirection() + sky->sunDirection()), 0, 1e-5);

        // Below the whole 0 to 1 range, so the first sample, 0 at midnight, passes the rising
        // check.
        float previous = -1;
        bool passedTwilight = false;
        for (int minute = 0; minute <= 12 * 60; minute += 5) {
            sky->SetTicks(midnight + minute * kTicksPerMinute);
            sky->RecomputeSunAndMoon();
            const float l = sky->dayNightValue();
            EXPECT_GE(l, previous) << month << " at minute " << minute;
            // Night means that the sun is below the horizon, whatever the day-night value is
            // during twilight.
            EXPECT_EQ(sky->isNight(), sky->sunElevation() < 0);
            // A hard jump from 0 to 1 would also satisfy the rising check, so at least one sample
            // has to fall clearly in between.
            passedTwilight = passedTwilight || (l > 0.05f && l < 0.95f);
            previous = l;
        }
        EXPECT_TRUE(passedTwilight) << "no smooth dawn in month " << month;
    }
}

TEST_F(SkyDomeTest, FogIsDarkAtNightAndClearestByDay) {
    auto luminance = [](const Color& c) { return c.r + c.g + c.b; };
    sky->SetTicks(At(2024, 6, 21, 0));
    sky->RecomputeSunAndMoon();
    const float night = luminance(sky->fogColor());
    sky->SetHour(12);
    sky->RecomputeSunAndMoon();
    const Color day = sky->fogColor();
    EXPECT_LT(night, luminance(day));
    EXPECT_NEAR(day.r, sky->dayFogColor.r, 1e-6);
    EXPECT_NEAR(day.g, sky->dayFogColor.g, 1e-6);
    EXPECT_NEAR(day.b, sky->dayFogColor.b, 1e-6);
}

TEST_F(SkyDomeTest, TheSunIsTheLightOfItsChildAndTheSceneFogFollows) {
    Light& sun = sky->sun();
    EXPECT_EQ(sun.gameObject().name, "Light");
    EXPECT_EQ(sun.transform().parent(), &sky->transform());
    EXPECT_EQ(sun.type, LightType::Directional);
    EXPECT_EQ(&sky->sun(), &sun);

    // A scene that brings its own sun keeps it.
    GameObject* dome = Make("Other Sky");
    // The light exists before the SkyDome is added, so the sky can find it. Its shadows are
    // switched off to show that an adopted light keeps the scene's settings.
    Light* own = Make("Light", dome)->AddComponent<Light>();
    own->shadows = LightShadows::None;
    auto* other = dome->AddComponent<SkyDome>();
    EXPECT_EQ(&other->sun(), own);
    EXPECT_EQ(own->shadows, LightShadows::None);

    // A sun destroyed by the scene is made again rather than read as a dangling one.
    const Ref<Light> before(&sun);
    // After the step the local reference no longer names a live light, so the checks below use the
    // Ref and ask the sky again.
    Destroy(&sun.gameObject());
    Step(0.1f);
    EXPECT_FALSE(before);
    EXPECT_TRUE(sky->sun().IsAlive());
    EXPECT_EQ(sky->sun().gameObject().name, "Light");

    // Both skies are in the scene and RenderSettings is global. With the other one no longer
    // driving it, the fog colour read below has to come from this sky.
    other->driveSceneLighting = false;
    sky->SetTicks(At(2024, 6, 21, 0));
    sky->RecomputeSunAndMoon();
    EXPECT_EQ(RenderSettings::fogColor, sky->fogColor());
}

TEST_F(SkyDomeTest, UpdateKeepsTheDerivedValuesCurrent) {
    sky->SetTicks(At(2024, 6, 21, 0));
    Step(0.1f);
    EXPECT_TRUE(sky->isNight());
    sky->SetHour(13);
    Step(0.1f);
    EXPECT_TRUE(sky->isDay());
}

}  // namespace
}  // namespace lh
