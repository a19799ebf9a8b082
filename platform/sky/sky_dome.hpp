#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/light.hpp"

namespace lh {

enum class ColorRange { LDR, HDR };
// The sun's shadow modes are the light's.
using ShadowMode = LightShadows;

struct SkyAtmosphere {
    float brightness = 1.5f;
    float fogginess = 0;  // 0 clear, 1 thick
};

struct SkyClouds {
    float coverage = 0.3f;
    float attenuation = 0.6f;
    float sharpness = 0;
    float brightness = 1;
};

// The sky and the game clock. The clock advances with game time (so it stands still at time
// scale 0) at `dayLengthMinutes` real minutes per game day. Sun and moon follow the hour and
// the date: the sun moves as seen from `latitude`, the moon stands opposite it.
//
// The sun is the Light on the child "Light" (made if the scene has none): the sky turns it
// and sets its colour and intensity; switching it on or off and its shadows are the game's.
// The scene's fog colour and ambient light follow the sky while `driveSceneLighting` is on.
//
// Hours wrap: setting the hour to 24 or more moves on to the next day(s), and a negative
// hour goes back, so the "Time" button at 23:xx lands on 0:xx of the next day.
class SkyDome : public Component {
  public:
    // Game-day length in real minutes; 0 or less stops the clock.
    float dayLengthMinutes = 48;
    float latitude = 50;  // degrees north; central Europe
    // The day-night value runs from 0 to 1 while the sun climbs through this band (degrees).
    float twilightLow = -6;
    float twilightHigh = 6;
    float maxSunIntensity = 1.2f;
    Color dayFogColor{0.62f, 0.70f, 0.78f, 1};
    Color nightFogColor{0.04f, 0.05f, 0.09f, 1};
    Color duskFogColor{0.78f, 0.50f, 0.36f, 1};
    Color dayAmbient{0.42f, 0.45f, 0.50f, 1};
    Color nightAmbient{0.05f, 0.06f, 0.09f, 1};
    // The sky's tint over the renderer's daytime blue: 0.5 leaves it as it is.
    Color daySkyTint{0.5f, 0.5f, 0.5f, 1};
    Color nightSkyTint{0.025f, 0.027f, 0.05f, 1};
    Color duskSkyTint{0.85f, 0.5f, 0.35f, 1};
    bool driveSceneLighting = true;

    SkyAtmosphere atmosphere;
    SkyClouds clouds;
    ColorRange colorRange = ColorRange::HDR;

    int64_t ticks() const { return ticks_; }
    // Values outside the calendar are clamped into it, with an error line.
    void SetTicks(int64_t ticks);
    // The time of day in hours, 0 <= hour < 24.
    float hour() const;
    void SetHour(float hour);

    // Derived from the sun's elevation, brought up to date by RecomputeSunAndMoon.
    bool isDay() const { return !isNight_; }
    bool isNight() const { return isNight_; }
    // 0 at full night, 1 at full day, smooth through dawn and dusk.
    float dayNightValue() const { return dayNight_; }
    float sunElevation() const { return sunElevation_; }    // degrees above the horizon
    Vector3 sunDirection() const { return sunDirection_; }  // unit vector towards the sun
    Vector3 moonDirection() const { return -sunDirection_; }
    Color fogColor() const { return fogColor_; }

    // The sun: the Light on the child "Light", made on first use if the scene has none.
    Light& sun();

    // Moves sun and moon to the current clock and updates everything that follows them.
    void RecomputeSunAndMoon();

    void Awake() override;
    void Update() override;

    // The elevation of the sun in degrees at a time of day and day of the year (1..366).
    static float SunElevationAt(float hour, int dayOfYear, float latitudeDegrees);

  private:
    int64_t ticks_ = 0;
    double pendingTicks_ = 0;  // fraction of a tick carried between frames
    bool isNight_ = false;
    float dayNight_ = 1;
    float sunElevation_ = 90;
    Vector3 sunDirection_{0, 1, 0};
    Color fogColor_ = dayFogColor;
    Ref<Light> sun_;
};

}  // namespace lh
