/*
 * Runs the game clock and derives the sun, fog, ambient light and sky tint from it. Update
 * advances the ticks, then RecomputeSunAndMoon turns date, hour and latitude into a sun elevation,
 * and that into a day-night blend which the weather values then modify. The results go to the
 * child light and, if driveSceneLighting is set, to the global RenderSettings. SetTicks and
 * SetHour only move the clock, so the sun and colours follow at the next recompute.
 */
#include "platform/sky/sky_dome.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/render_settings.hpp"
#include "platform/sky/date_time.hpp"

namespace lh {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// The atmosphere's brightness and cloud cover of a clear sky, the defaults.
constexpr float kClearBrightness = 1.5f;
constexpr float kClearCoverage = 0.3f;

float SmoothStep(float lo, float hi, float x) {
    // An empty or reversed range becomes a hard step at lo, which also avoids dividing by zero.
    if (hi <= lo) return x < lo ? 0.0f : 1.0f;
    const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Counts from 1, and the division drops the time of day: any hour of 1 February gives 31 + 1 = 32.
int DayOfYear(int64_t ticks) {
    const CivilDateTime c = CivilFromTicks(ticks);
    const int64_t jan1 = TicksFromCivil({c.year, 1, 1, 0, 0, 0, 0});
    return static_cast<int>((ticks - jan1) / kTicksPerDay) + 1;
}

// Solar declination in radians: a cosine over the year is plenty for a game sky.
double Declination(int dayOfYear) {
    // The offset of 10 puts the lowest value, -23.44 degrees, at day 355 (21 December), where the
    // cosine is 1. Around day 172 (21 June) it is close to -1, giving about +23.44.
    return -23.44 * kDeg * std::cos(2 * kPi / 365.0 * (dayOfYear + 10));
}
}  // namespace

void SkyDome::SetTicks(int64_t ticks) {
    if (ticks < 0 || ticks > kMaxClockTicks) {
        Log::Error("SkyDome: clock ticks " + std::to_string(ticks) + " out of range, clamped");
        ticks = std::clamp<int64_t>(ticks, 0, kMaxClockTicks);
    }
    ticks_ = ticks;
    // Drops the fraction left from earlier frames, so the clock continues from exactly the value
    // set.
    pendingTicks_ = 0;
}

float SkyDome::hour() const {
    // The remainder is taken in integers first; it is small enough for a double to hold exactly,
    // which the full tick count may not be.
    return static_cast<float>(static_cast<double>(ticks_ % kTicksPerDay) /
                              static_cast<double>(kTicksPerHour));
}

void SkyDome::SetHour(float h) {
    if (!std::isfinite(h)) {
        Log::Error("SkyDome: hour is not a number, ignored");
        return;
    }
    const int64_t midnight = ticks_ - ticks_ % kTicksPerDay;
    // Hours outside the day carry over into its neighbours: 25 gives 01:00 on the next day and -1
    // gives 23:00 on the day before. SetTicks then clamps at the ends of the calendar.
    const auto offset = static_cast<int64_t>(std::llround(static_cast<double>(h) * kTicksPerHour));
    SetTicks(midnight + offset);
}

float SkyDome::SunElevationAt(float hourOfDay, int dayOfYear, float latitudeDegrees) {
    const double lat = latitudeDegrees * kDeg;
    const double dec = Declination(dayOfYear);
    // The sky turns 15 degrees an hour, measured from noon: 6:00 gives -90, 12:00 gives 0 and
    // 18:00 gives 90.
    const double hourAngle = (hourOfDay - 12.0) * 15.0 * kDeg;
    const double s =
        std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
    // Rounding can push s slightly past 1, where asin would return not-a-number.
    return static_cast<float>(std::asin(std::clamp(s, -1.0, 1.0)) / kDeg);
}

void SkyDome::RecomputeSunAndMoon() {
    const float h = hour();
    const int doy = DayOfYear(ticks_);
    sunElevation_ = SunElevationAt(h, doy, latitude);

    // Azimuth from the hour angle alone: east at six, south at noon, west at eighteen. The
    // scene's +Z is north, +X east.
    const double hourAngle = (h - 12.0) * 15.0 * kDeg;
    const double elev = sunElevation_ * kDeg;
    const double horizontal = std::cos(elev);
    sunDirection_ = glm::normalize(Vector3(static_cast<float>(-std::sin(hourAngle) * horizontal),
                                           static_cast<float>(std::sin(elev)),
                                           static_cast<float>(-std::cos(hourAngle) * horizontal)));

    dayNight_ = SmoothStep(twilightLow, twilightHigh, sunElevation_);
    // Switches exactly at the horizon, whereas dayNight_ fades over the twilight range, so the two
    // need not change together.
    isNight_ = sunElevation_ < 0;

    // Rain and lightning reach the scene through the atmosphere's brightness and the clouds:
    // at their clear values nothing changes, a shower darkens and greys, a flash lights.
    const float weatherLight = std::clamp(atmosphere.brightness / kClearBrightness, 0.2f, 2.0f);
    // Coverage 0.3 gives 0 and 0.8 gives 0.5 * 1.4 = 0.7, the limit, so clouds leave the sun at
    // least 30 % of its light.
    const float overcast = std::clamp((clouds.coverage - kClearCoverage) * 1.4f, 0.0f, 0.7f);
    const float rain = std::clamp(atmosphere.fogginess, 0.0f, 1.0f);

    // Warm near the horizon, cool by day, dark at night; rain greys it.
    const float dusk = 4 * dayNight_ * (1 - dayNight_);
    Color fog = Mix(nightFogColor, dayFogColor, dayNight_);
    // The dusk weight is 0 in full day and full night and peaks at 4 * 0.5 * 0.5 = 1 halfway
    // between them.
    fog = Mix(fog, duskFogColor, dusk * 0.5f);
    const float fogGrey = (fog.r + fog.g + fog.b) / 3;
    fogColor_ = Mix(fog, Color{fogGrey, fogGrey, fogGrey, 1}, rain * 0.6f);
    const float fogLight = std::min(weatherLight, 1.1f);  // a flash barely reaches the haze
    fogColor_ = Color{fogColor_.r * fogLight, fogColor_.g * fogLight, fogColor_.b * fogLight, 1};

    Light& light = sun();
    light.transform().SetRotation(LookRotation(-sunDirection_, kUp));
    // Capped at 1 so that a flash does not strengthen the sun; the ambient light and sky tint
    // below take the full factor, up to 2.
    light.intensity = maxSunIntensity * dayNight_ * (1 - overcast) * std::min(weatherLight, 1.0f);
    light.color =
        Mix(Color{1, 0.55f, 0.32f, 1}, Color{1, 0.96f, 0.88f, 1}, SmoothStep(0, 25, sunElevation_));
    if (driveSceneLighting) {
        RenderSettings::fogColor = fogColor_;
        const Color ambient = Mix(nightAmbient, dayAmbient, dayNight_);
        RenderSettings::ambientLight = Color{ambient.r * weatherLight, ambient.g * weatherLight,
                                             ambient.b * weatherLight, ambient.a};
        // The sky itself darkens with the day, glows at dusk and dawn, and greys with rain.
        Color sky = Mix(nightSkyTint, daySkyTint, dayNight_);
        sky = Mix(sky, duskSkyTint, dusk * 0.35f);
        sky = Mix(sky, Color{fogGrey, fogGrey, fogGrey, 1}, rain * 0.5f);
        RenderSettings::skyboxTint =
            Color{sky.r * weatherLight, sky.g * weatherLight, sky.b * weatherLight, 1};
    }
}

Light& SkyDome::sun() {
    // The light is looked up once and then remembered. A child named "Light" is reused if there is
    // one, and a Light component already on it keeps its own type and shadow settings.
    if (Light* existing = sun_.Get()) return *existing;
    Transform* child = transform().Find("Light");
    if (!child) child = &scene().CreateGameObject("Light", &transform())->transform();
    Light* light = child->gameObject().GetComponent<Light>();
    if (!light) {
        light = child->gameObject().AddComponent<Light>();
        light->type = LightType::Directional;
        light->shadows = LightShadows::Hard;
    }
    sun_ = light;
    return *light;
}

void SkyDome::Awake() {
    sun();
    RecomputeSunAndMoon();
}

void SkyDome::Update() {
    if (dayLengthMinutes > 0) {
        const double gameTicksPerSecond =
            static_cast<double>(kTicksPerDay) / (static_cast<double>(dayLengthMinutes) * 60.0);
        // Only the small step per frame is a double, and its fraction waits here for later frames,
        // so no time is lost to rounding down. With a 24-minute day, one second adds 600,000,000
        // ticks, which is one game minute.
        pendingTicks_ += static_cast<double>(Time::deltaTime()) * gameTicksPerSecond;
        const double whole = std::floor(pendingTicks_);
        pendingTicks_ -= whole;
        ticks_ = std::min(ticks_ + static_cast<int64_t>(whole), kMaxClockTicks);
    }
    // Runs even when the clock stands still, because the weather values or the time may have been
    // changed from outside since the last frame.
    RecomputeSunAndMoon();
}

}  // namespace lh
