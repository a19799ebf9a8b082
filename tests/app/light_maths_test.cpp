// The lighting maths the shaders share: the tone curve, the two-sided ambient, the night glow
// of lit windows and lamps, and which shader variant and local lights a draw gets.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/longhaul/render/light_maths.hpp"
#include "app/longhaul/render/lit_variant.hpp"

namespace lh::test {
namespace {

using app::ToneMap;

TEST(ToneMap, LeavesDimColoursAloneAndEasesBrightOnesBelowWhiteKeepingTheirHue) {
    // Below the knee: unchanged, so the day picture keeps its colours.
    const glm::vec3 grass(0.3f, 0.45f, 0.25f);
    EXPECT_EQ(ToneMap(grass), grass);
    // A white trailer side in full sun adds up to about 1.5: below white, not clipped.
    const glm::vec3 trailer = ToneMap(glm::vec3(1.5f));
    EXPECT_LT(trailer.x, 1.0f);
    EXPECT_GT(trailer.x, 0.9f);
    // A bright orange stays orange: its channels keep their ratios.
    const glm::vec3 orange(2.0f, 1.0f, 0.2f);
    const glm::vec3 mapped = ToneMap(orange);
    EXPECT_LT(mapped.x, 1.0f);
    EXPECT_NEAR(mapped.y / mapped.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mapped.z / mapped.x, 0.1f, 1e-5f);
    // Brighter in stays brighter out, all the way up.
    float last = 0;
    for (float v = 0; v < 20; v += 0.05f) {
        const float out = app::ToneMapped(v);
        EXPECT_GE(out, last) << v;
        EXPECT_LE(out, 1.0f) << v;
        last = out;
    }
    // No kink at the knee: just above it the curve still rises one for one.
    const float k = app::kToneKnee;
    EXPECT_NEAR((app::ToneMapped(k + 1e-3f) - app::ToneMapped(k)) / 1e-3f, 1.0f, 0.01f);
    // Negative colours (a subtractive flash) come out black, not negative.
    EXPECT_EQ(ToneMap(glm::vec3(-1, 0.2f, 0)), glm::vec3(0, 0.2f, 0));
}

TEST(HemisphereAmbient, SkySideBrighterAndSkyTintedGroundSideDarker) {
    const glm::vec3 ambient(0.4f);
    const glm::vec3 blueSky(0.45f, 0.62f, 0.86f);
    const app::Hemisphere h = app::HemisphereAmbient(ambient, blueSky);
    EXPECT_GT(h.sky.z, ambient.z);
    EXPECT_GT(h.sky.z, h.sky.x);  // tinted towards the blue above
    EXPECT_LT(h.ground.x, ambient.x);
    // A wall (halfway between) keeps about the flat ambient it had.
    const glm::vec3 side = (h.sky + h.ground) * 0.5f;
    EXPECT_NEAR(side.y, ambient.y, 0.05f);
    // A black sky (night, no tint to take) still gives a finite light.
    const app::Hemisphere night = app::HemisphereAmbient(glm::vec3(0.05f), glm::vec3(0));
    EXPECT_TRUE(std::isfinite(night.sky.x));
    EXPECT_GT(night.sky.x, 0.0f);
}

struct GlowCase {
    const char* name;
    float dayNight;  // the sky's value, 1 by day
    float strength;  // "_NightEmission"
    float expected;  // times the colour
};

class NightGlow : public ::testing::TestWithParam<GlowCase> {};

TEST_P(NightGlow, LitWindowsGlowAsNightFalls) {
    const GlowCase& c = GetParam();
    const glm::vec3 window(1.0f, 0.8f, 0.5f);
    const glm::vec3 glow = app::NightGlow(window, c.strength, app::NightAmount(c.dayNight));
    EXPECT_NEAR(glow.x, window.x * c.expected, 1e-5f);
    EXPECT_NEAR(glow.z, window.z * c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Hours, NightGlow,
                         ::testing::Values(GlowCase{"Noon", 1, 2, 0}, GlowCase{"Dusk", 0.5f, 2, 1},
                                           GlowCase{"Midnight", 0, 2, 2},
                                           GlowCase{"NoEmission", 0, 0, 0},
                                           GlowCase{"NegativeReadsAsNone", 0, -3, 0},
                                           GlowCase{"DayNightOutOfRange", -4, 1, 1}),
                         [](const ::testing::TestParamInfo<GlowCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(LampLight, DarkByDayBrighteningToFullAtNight) {
    const glm::vec3 warm(1.0f, 0.8f, 0.5f);
    const struct {
        float night, expected;
    } cases[] = {{0, 0}, {app::kLampsOffBelow, 0}, {0.5f, 0.5f}, {1, 1}, {3, 1}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.night);
        EXPECT_EQ(app::LampLight(warm, c.night), warm * c.expected);
    }
}

TEST(WindowLit, EachWallHasItsOwnFixedShareOfLitWindows) {
    const uint32_t wall = app::WallSeed(glm::vec3(1234.6f, 0, -877.2f));
    EXPECT_EQ(wall, app::WallSeed(glm::vec3(1234.1f, 9, -877.9f))) << "the same wall";
    EXPECT_NE(wall, app::WallSeed(glm::vec3(1238.6f, 0, -877.2f)));
    int lit = 0, differs = 0;
    const uint32_t other = app::WallSeed(glm::vec3(-40, 0, 310));
    for (int column = 0; column < 40; ++column) {
        for (int row = 0; row < 50; ++row) {
            const bool on = app::WindowLit(column, row, wall, 0.35f);
            EXPECT_EQ(on, app::WindowLit(column, row, wall, 0.35f));
            lit += on;
            differs += on != app::WindowLit(column, row, other, 0.35f);
            EXPECT_FALSE(app::WindowLit(column, row, wall, 0));
            EXPECT_TRUE(app::WindowLit(column, row, wall, 1));
        }
    }
    EXPECT_NEAR(lit / 2000.0, 0.35, 0.04);
    EXPECT_GT(differs, 600) << "two walls light the same windows";
}

TEST(LitVariant, EachFeatureCompilesInOnlyWhereUsedAndUnlitTakesNoLight) {
    using namespace app;
    const uint32_t plain = LitKey(ShaderKind::Standard, 0);
    EXPECT_EQ(LitDefines(plain), "");
    const uint32_t full = LitKey(ShaderKind::Specular, kLitMain | kLitShadows | kLitFogExp2);
    const std::string d = LitDefines(full);
    EXPECT_NE(d.find("LIT_SPECULAR_SETUP"), std::string::npos);
    EXPECT_NE(d.find("LIT_MAIN"), std::string::npos);
    EXPECT_NE(d.find("LIT_SHADOWS"), std::string::npos);
    EXPECT_NE(d.find("LIT_FOG_EXP2"), std::string::npos);
    EXPECT_EQ(d.find("LIT_DETAIL"), std::string::npos);
    EXPECT_EQ(d.find("LIT_FOG_LINEAR"), std::string::npos);
    // Unlit surfaces share one variant whatever light reaches them.
    EXPECT_EQ(LitKey(ShaderKind::Unlit, kLitShadows | kLitLights | kLitProjector | kLitMain),
              LitKey(ShaderKind::Unlit, kLitMain));
    EXPECT_EQ(FogFeature(false, 1), 0u);
    EXPECT_EQ(FogFeature(true, 0), kLitFogLinear);
    EXPECT_EQ(FogFeature(true, 7), kLitFogLinear);  // an unknown mode reads as linear
}

TEST(LightsReaching, OnlyTheLightsWhoseReachTouchesTheMesh) {
    std::array<glm::vec4, 8> lights{};
    lights[0] = {0, 0, 0, 10};    // a lamp of 10 m at the origin
    lights[1] = {100, 0, 0, 20};  // one far away
    lights[2] = {14, 0, 0, 5};    // one whose reach just meets the mesh's sphere
    const glm::vec3 mesh(8, 0, 0);
    EXPECT_EQ(app::LightsReaching(lights, 3, mesh, 1.5f), 0b101u);
    EXPECT_EQ(app::LightsReaching(lights, 1, mesh, 1.5f), 0b1u);  // only the picked count
    EXPECT_EQ(app::LightsReaching(lights, 3, glm::vec3(50, 0, 0), 1), 0u);
    EXPECT_EQ(app::LightsReaching(lights, 99, mesh, 1.5f), 0b101u);  // a count beyond the array
}

}  // namespace
}  // namespace lh::test
