// The world after dark, in the real driving scene at a saved hour: street lamps and lit
// windows glow at night and not by day, and every station stands under its canopy. What the
// renderer would draw is read from the frame it gathers, through the same light maths.
#include <cmath>
#include <string>

#include "app/longhaul/render/frame_builder.hpp"
#include "app/longhaul/render/frame_data.hpp"
#include "app/longhaul/render/light_maths.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/save/prefs.hpp"
#include "platform/sky/date_time.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

class NightPlay : public PlayFixture {
  protected:
    struct Glow {
        float night = 0;
        int lampsLit = 0;        // street lamps shining on the ground
        int lampLights = 0;      // street lamps in the frame, lit or not
        int headsGlowing = 0;    // surfaces glowing in their own colour
        int windowWalls = 0;     // walls with windows that light up at night
        int windowsGlowing = 0;  // of those, glowing now
    };

    // The frame as the renderer gets it, a few seconds into a game saved at `hour` of
    // midsummer with the truck in the Berlin yard, where the game starts.
    Glow At(float hour) {
        Saved([&] {
            Prefs::SetTime(NoonTicks(2026, 6, 21) +
                           static_cast<int64_t>((hour - 12) * static_cast<float>(kTicksPerHour)));
        });
        StartGame();
        EXPECT_TRUE(StartEngineAndWait());
        Seconds(2);  // the sky sets the lighting once a second
        app::FrameBuilder builder;
        app::FrameData frame;
        builder.Build(*Scene::Active(), frame, 1280, 0);
        builder.FinishFrame();
        Glow g;
        g.night = frame.night;
        for (const app::LightData& l : frame.lights) {
            if (!l.nightOnly) continue;
            ++g.lampLights;
            if (glm::length(app::LampLight(l.colour, frame.night)) > 0) ++g.lampsLit;
        }
        for (const app::DrawItem& item : frame.items) {
            const app::MaterialParams& m = item.material;
            if (m.nightEmission <= 0) continue;
            const bool glowing =
                glm::length(app::NightGlow(glm::vec3(m.colour), m.nightEmission, frame.night)) > 0;
            if (m.nightWindows > 0) {
                ++g.windowWalls;
                g.windowsGlowing += glowing;
            } else {
                g.headsGlowing += glowing;
            }
        }
        StopGame();
        return g;
    }
};

TEST_F(NightPlay, StreetLampsAndLitWindowsGlowAtNightAndNotByDay) {
    const Glow noon = At(13);
    const Glow night = At(23.5f);
    EXPECT_LT(noon.night, 0.05f);
    EXPECT_GT(night.night, 0.9f);
    // The yard's and the town's lamps are there at any hour, lit only after dark.
    EXPECT_GT(noon.lampLights, 10);
    EXPECT_EQ(noon.lampsLit, 0);
    EXPECT_EQ(night.lampsLit, night.lampLights);
    EXPECT_EQ(noon.headsGlowing, 0);
    EXPECT_GT(night.headsGlowing, 10) << "lamp heads";
    // Houses, blocks and the warehouse have windows to light.
    EXPECT_GT(noon.windowWalls, 20);
    EXPECT_EQ(noon.windowsGlowing, 0);
    EXPECT_EQ(night.windowsGlowing, night.windowWalls);
}

// Every station of the map: a roof on four pillars over its lane, a light panel under it that
// glows after dark and lamps that light the lane; pumps and a shop at a filling station.
TEST_F(NightPlay, EveryStationStandsUnderALitCanopy) {
    StartGame();
    Frames(2);
    GameObject* map = FindIncludingHidden("Map");
    ASSERT_NE(map, nullptr);
    int stations = 0;
    for (Transform* section : map->transform().children()) {
        Transform* services = section->Find("Services");
        if (!services) continue;
        for (Transform* station : services->children()) {
            const std::string& name = station->gameObject().name;
            if (name.ends_with("Sign")) continue;
            SCOPED_TRACE(name);
            ++stations;
            Transform* roof = station->Find("Roof");
            ASSERT_NE(roof, nullptr);
            for (int i = 1; i <= 4; ++i) {
                Transform* pillar = station->Find("Pillar" + std::to_string(i));
                ASSERT_NE(pillar, nullptr);
                // Standing on the ground, reaching into the roof.
                const float half = pillar->lossyScale().y / 2;
                EXPECT_NEAR(pillar->position().y - half, 0, 0.05f);
                EXPECT_GE(pillar->position().y + half,
                          roof->position().y - roof->lossyScale().y / 2 - 0.01f);
                EXPECT_LE(pillar->position().y + half,
                          roof->position().y + roof->lossyScale().y / 2);
            }
            Transform* panel = station->Find("Light");
            ASSERT_NE(panel, nullptr);
            const auto* renderer = panel->gameObject().GetComponent<MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->sharedMaterial());
            EXPECT_GT(renderer->sharedMaterial()->GetFloat("_NightEmission"), 0);
            for (const char* lamp : {"CanopyLamp1", "CanopyLamp2"}) {
                Transform* t = station->Find(lamp);
                ASSERT_NE(t, nullptr) << lamp;
                const auto* light = t->gameObject().GetComponent<Light>();
                ASSERT_NE(light, nullptr) << lamp;
                EXPECT_TRUE(light->nightOnly);
                EXPECT_LT(t->position().y, roof->position().y) << "under the roof";
            }
            if (name.starts_with("Gas")) {
                EXPECT_NE(station->Find("Pump1"), nullptr);
                EXPECT_NE(station->Find("Pump2"), nullptr);
                EXPECT_NE(station->Find("Shop"), nullptr);
            }
        }
    }
    EXPECT_GT(stations, 8);
}

}  // namespace
}  // namespace lh::test
