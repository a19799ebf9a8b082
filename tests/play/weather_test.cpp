// The weather of the real driving scene over an hour of game time, as the player meets it:
// showers come and go within their bounds, lightning flashes only in strong rain and its
// thunder is muffled in the cab, the wipers run at both speeds from the dashboard and park,
// and a tunnel keeps the rain out while the sky stays rainy.
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/animation.hpp"
#include "game/environment/ligtning.hpp"
#include "game/environment/weather_ravo.hpp"
#include "game/save/prefs.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/sky_dome.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

constexpr float kCoarse = 0.25f;  // an hour in frames of a quarter second

class WeatherPlay : public PlayFixture {
  protected:
    static WeatherRavo* Weather() { return ComponentAtPath<WeatherRavo>("Assets/Weather"); }
    static Ligtning* Flash() { return ComponentAtPath<Ligtning>("Assets/Rain/Ligtning"); }
    static RainEffect* Rain() { return ComponentAtPath<RainEffect>("Assets/Rain"); }
    static GameObject* TruckPart(std::string_view path) {
        VehicleController* truck = Truck();
        return DescendantByPath(truck ? &truck->gameObject() : nullptr, path);
    }
    static bool WiperShown(const char* name) {
        GameObject* w = TruckPart(std::string("Chassis/Head/Interior/Wiper/") + name);
        return w && w->activeSelf();
    }
    static float SweepSpeed() {
        GameObject* w = TruckPart("Chassis/Head/Interior/Wiper/Wiper1");
        auto* sweep = w ? w->GetComponent<Animation>() : nullptr;
        return sweep && sweep->isPlaying() ? sweep->speed : 0;
    }
    static bool MotorRunning() {
        auto* motor = ComponentAtPath<AudioSource>("Assets/Weather");
        return motor && motor->isPlaying();
    }
    bool RunCoarse(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kCoarse) {
            if (done()) return true;
            Frames(1, kCoarse);
        }
        return done();
    }
    // The cab view, through the camera button.
    bool IntoTheCab() {
        for (int i = 0; i < 3 && !Shown("UI/DashBoard/InCam"); ++i) {
            Press(Control::Camera);
            Frames(2);
        }
        return Shown("UI/DashBoard/InCam");
    }
    void PressWiper() {
        if (!Shown("UI/OtherButtons/Wiper")) Tap("UI/OtherButtons/More");
        ASSERT_TRUE(Tap("UI/OtherButtons/Wiper"));
    }
};

TEST_F(WeatherPlay, AnHourOfShowersLightningAndWipers) {
    StartGame();
    const double start = Time::time();
    ASSERT_TRUE(StartEngineAndWait());
    ASSERT_TRUE(IntoTheCab());
    Hold(Control::Brake);  // parked at the depot for the hour
    WeatherRavo* weather = Weather();
    Ligtning* flash = Flash();
    ASSERT_NE(weather, nullptr);
    ASSERT_NE(flash, nullptr);

    // The first shower: after the first dry spell of 2 to 4 minutes.
    ASSERT_TRUE(RunCoarse([&] { return weather->startRain; }, 260));
    const double firstShower = Time::time() - start;
    EXPECT_GE(firstShower, 119);
    EXPECT_LE(firstShower, 242);
    EXPECT_TRUE(Shown("Assets/Rain"));
    EXPECT_NE(TruckPart("Chassis/Head/Interior/Wiper/Rain"), nullptr);
    EXPECT_TRUE(TruckPart("Chassis/Head/Interior/Wiper/Rain")->activeSelf());

    // The wipers from the dashboard: slow, fast, off; each noticed within a second.
    PressWiper();
    Seconds(1.1f);
    EXPECT_TRUE(WiperShown("Wiper1"));
    EXPECT_TRUE(WiperShown("Wiper2"));
    EXPECT_FLOAT_EQ(SweepSpeed(), WeatherRavo::kSlowWipe);
    EXPECT_TRUE(MotorRunning());
    Seconds(3);
    PressWiper();
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(SweepSpeed(), WeatherRavo::kFastWipe);
    Seconds(3.3f);
    PressWiper();
    EXPECT_TRUE(RunUntil([] { return !MotorRunning(); }, 1.1f)) << "the motor stops at once";
    EXPECT_TRUE(RunUntil([] { return !WiperShown("Wiper1") && !WiperShown("Wiper2"); }, 1.2f))
        << "they finish their sweep and park";

    // The rest of the hour: every shower keeps to its bounds, every flash comes in strong
    // rain, thunder is muffled in the cab.
    int showers = 0, cleared = 0, flashes = 0, thunders = 0;
    // The shower already falling began before this loop: only showers seen starting are timed.
    double showerStart = -1, fadeStart = -1;
    bool wasRaining = true, wasFading = false, wasStriking = false, wasThunder = false;
    while (Time::time() - start < 3600) {
        Frames(1, kCoarse);
        const double now = Time::time();
        if (weather->startRain && !wasRaining) {
            showerStart = now;
            ++showers;
            if (fadeStart >= 0) {
                EXPECT_GE(now - fadeStart, 119) << "a dry spell of 2 minutes at least";
                EXPECT_LE(now - fadeStart, 242);
            }
        }
        if (weather->stopRain && !wasFading) {
            fadeStart = now;
            if (showerStart >= 0) {
                EXPECT_GE(now - showerStart, 119) << "showers last 2 to 5 minutes";
                EXPECT_LE(now - showerStart, 302);
            }
        }
        if (!weather->stopRain && wasFading) {
            ++cleared;
            EXPECT_EQ(weather->currentIntensity, 0);
            EXPECT_FALSE(Shown("Assets/Rain"));
            EXPECT_FLOAT_EQ(ComponentAtPath<SkyDome>("Assets/Sky Dome")->atmosphere.brightness,
                            1.5f);
        }
        if (flash->striking && !wasStriking) {
            ++flashes;
            EXPECT_GT(weather->currentIntensity, 0.5f) << "at " << now - start << " s";
        }
        AudioSource* thunder = flash->audio1.Get();
        const bool thundering = thunder && thunder->isPlaying();
        if (thundering && !wasThunder) {
            ++thunders;
            EXPECT_FLOAT_EQ(thunder->volume, Ligtning::kThunderVolumeInCab);
        }
        wasRaining = weather->startRain;
        wasFading = weather->stopRain;
        wasStriking = flash->striking;
        wasThunder = thundering;
    }
    EXPECT_GE(showers, 5);
    EXPECT_GE(cleared, 5);
    EXPECT_GT(flashes, 0);
    EXPECT_GT(thunders, flashes / 2);
}

// A truck parked on the hard shoulder before a tunnel on the way to Verona waits for a
// shower, drives in along the shoulder, clear of the traffic in the lane, and backs out
// again: no rain falls inside, and it is back outside while the sky has stayed rainy.
TEST_F(WeatherPlay, ATunnelKeepsTheRainOut) {
    StartGame();
    Frames(2);
    GameObject* zone = FindIncludingHidden("Areas/Tunnels/MunichVeronaTunnel1");
    ASSERT_NE(zone, nullptr);
    const Vector3 centre = zone->transform().position();
    const Quaternion along = zone->transform().rotation();
    const float tunnelLength = zone->GetComponent<BoxCollider>()->size().z;
    StopGame();
    constexpr float kShoulder = 6.3f;  // right of the centre line, outside the lane
    Saved([&] {
        const Vector3 at = centre + along * Vector3(kShoulder, 0, -tunnelLength / 2 - 25);
        Prefs::SetLastPosition({at.x, 0.3f, at.z});
        Prefs::SetLastRotation(along);
    });
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    WeatherRavo* weather = Weather();
    ASSERT_NE(weather, nullptr);
    Hold(Control::Brake);  // parked while the shower comes
    ASSERT_TRUE(
        RunCoarse([&] { return weather->startRain && weather->currentIntensity > 0.4f; }, 300));
    Release(Control::Brake);
    ASSERT_GT(Rain()->particleCount(), 0);
    const auto local = [&] {
        return glm::inverse(along) * (Truck()->transform().position() - centre);
    };
    const auto side = [&] { return local().z; };
    const auto stop = [&] {
        Hold(Control::Brake);
        RunUntil([] { return Kmh() < 0.5f; }, 10);
        Release(Control::Brake);
    };

    Hold(Control::Gas);
    const bool in = RunUntil([&] { return Rain()->particleCount() == 0; }, 20);
    Release(Control::Gas);
    stop();
    ASSERT_TRUE(in) << "into the tunnel; the truck is " << side() << " m from its middle";
    EXPECT_NEAR(local().x, kShoulder, 1.5f) << "along the shoulder, not into a wall";
    EXPECT_EQ(Rain()->particleCount(), 0) << "stopped inside";
    EXPECT_EQ(Rain()->soundVolume(), 0);
    EXPECT_GT(ComponentAtPath<SkyDome>("Assets/Sky Dome")->atmosphere.fogginess, 0.4f)
        << "the sky stays rainy";

    Press(Control::Gear);  // reverse
    Hold(Control::Gas);
    const bool out = RunUntil([&] { return Rain()->particleCount() > 0; }, 20);
    Release(Control::Gas);
    ASSERT_TRUE(out) << "out of the tunnel; the truck is " << side() << " m from its middle";
    EXPECT_LT(side(), -tunnelLength / 2 + 6) << "back out the way it came in";
    EXPECT_GT(Rain()->soundVolume(), 0);
}

}  // namespace
}  // namespace lh::test
