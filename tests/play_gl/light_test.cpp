// The light of the real driving scene as the player sees it in a window: the sky follows the
// clock to a dark, starry night; the headlights light the road ahead; the yard's lamps light
// the ground under them after dark; the trailer in the noon sun stays below glaring white.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/longhaul/frontend.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "game/save/prefs.hpp"
#include "platform/sky/date_time.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

struct Area {
    int x0, y0, x1, y1;
};

float Luma(const uint8_t* px) { return 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2]; }

class LightPlay : public PlayFixture {
  protected:
    void SetUp() override {
        frontend_ = std::make_unique<app::Frontend>();
        app::Frontend::Options options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.hidden = true;
        options.window.vsync = false;
        options.audio = false;
        if (!frontend_->Init(options)) {
            if (frontend_->window().context()) FAIL() << "the renderer did not start";
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
        }
    }
    void TearDown() override {
        StopGame();
        frontend_.reset();
    }

    // A saved game at the given hour of midsummer, optionally with a coupled trailer, played
    // up to a running engine.
    void StartAt(float hour, bool trailer) {
        Saved([&] {
            Prefs::SetTime(NoonTicks(2026, 6, 21) +
                           static_cast<int64_t>((hour - 12) * static_cast<float>(kTicksPerHour)));
            Prefs::SetQuality("High");
            if (trailer) {
                Prefs::Job::SetJobID(3);
                Prefs::Job::SetName("CurtainSide");
                Prefs::Job::SetFrom("Berlin");
                Prefs::Job::SetTo("Leipzig");
                Prefs::Job::SetReward(2500);
                Prefs::Job::SetKm(190);
                Prefs::SetIsTrailerContacted(true);
                Prefs::SetCurrentCity("Berlin");
            }
        });
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
        Seconds(2);  // the lighting follows the sky once a second
    }

    app::Pixels Look() {
        frontend_->Draw(*Scene::Active(), Time::realtimeSinceStartup());
        return frontend_->ReadPixels();
    }

    static std::vector<float> Lumas(const app::Pixels& p, Area a) {
        std::vector<float> out;
        for (int y = a.y0; y < a.y1; ++y) {
            for (int x = a.x0; x < a.x1; ++x) out.push_back(Luma(p.At(x, y)));
        }
        return out;
    }
    static float Mean(const std::vector<float>& v) {
        float sum = 0;
        for (float l : v) sum += l;
        return v.empty() ? 0 : sum / static_cast<float>(v.size());
    }

    std::unique_ptr<app::Frontend> frontend_;
};

// The sky the chase camera sees above the horizon, between the map and the menu buttons.
constexpr Area kSkyBand{240, 0, 700, 40};
// The road ahead of the truck, seen beside its cab.
constexpr Area kRoadAhead{700, 320, 820, 400};
// The back of the trailer in the chase view, above the gauges.
constexpr Area kTrailerBack{620, 340, 660, 440};

TEST_F(LightPlay, TheNightSkyIsDarkWithStarsAndTheNoonSkyBrightBlue) {
    StartAt(13, false);
    const auto noon = Lumas(Look(), kSkyBand);
    StopGame();
    StartAt(23.5f, false);
    const app::Pixels night = Look();
    const auto dark = Lumas(night, kSkyBand);
    EXPECT_GT(Mean(noon), 120) << "a clear day";
    EXPECT_LT(Mean(dark), 40) << "the night sky stays bright";
    // Stars: a few points of the dark band far brighter than the sky around them.
    const float sky = Mean(dark);
    const auto stars =
        std::count_if(dark.begin(), dark.end(), [&](float l) { return l > sky + 40; });
    EXPECT_GT(stars, 0) << "no stars";
    EXPECT_LT(stars, static_cast<long>(dark.size() / 20)) << "the stars are a sheet";
}

TEST_F(LightPlay, HeadlightsLightTheRoadAheadAtNight) {
    StartAt(23.5f, false);
    const float dark = Mean(Lumas(Look(), kRoadAhead));
    Press(Control::Headlights);
    Frames(2);
    const float lit = Mean(Lumas(Look(), kRoadAhead));
    EXPECT_GT(lit, dark + 8) << "the road ahead stays dark with the headlights on";
}

// The Berlin yard where the game starts, in the chase view towards the gate: the ground
// under the lamp beside the right-hand fence, and yard ground out of every lamp's reach.
constexpr Area kUnderYardLamp{880, 255, 960, 290};
constexpr Area kYardAwayFromLamps{300, 270, 420, 320};

TEST_F(LightPlay, AtNightTheYardLampsLightTheGroundUnderThem) {
    StartAt(23.5f, false);
    const app::Pixels night = Look();
    const float lit = Mean(Lumas(night, kUnderYardLamp));
    const float unlit = Mean(Lumas(night, kYardAwayFromLamps));
    EXPECT_LT(unlit, 25) << "the yard is not dark at night";
    EXPECT_GT(lit, unlit * 2 + 15) << "the ground under the lamp is as dark as the rest";
}

TEST_F(LightPlay, TheTrailerInTheNoonSunIsLitWithoutGlare) {
    StartAt(13, true);
    const auto back = Lumas(Look(), kTrailerBack);
    const float brightest = *std::max_element(back.begin(), back.end());
    EXPECT_LT(brightest, 250) << "the trailer glares";
    EXPECT_GT(Mean(back), 60) << "the trailer's back is out of view, or unlit";
}

}  // namespace
}  // namespace lh::test
