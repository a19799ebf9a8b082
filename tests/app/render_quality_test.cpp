/*
 * Checks what a quality level does to a frame and that the levels are in ascending order.
 * ApplyRenderQuality takes the current static level and edits the frame in place: shadows, render
 * scale and the far distance of the screen cameras. BeyondSceneryDistance is tested apart from
 * that, as a decision about one object at a time.
 */
#include "app/longhaul/render/render_quality.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/longhaul/render/culling.hpp"
#include "app/longhaul/render/frame_data.hpp"
#include "engine/render/quality_settings.hpp"

namespace lh::test {
namespace {

class RenderQualityTest : public ::testing::Test {
  protected:
    // The level is static and outlives the test, so it is put back to 6 for whatever runs next.
    ~RenderQualityTest() override { QualitySettings::SetQualityLevel(6); }

    // A frame with one screen camera seeing 3 km and one render-texture camera.
    app::FrameData Frame() const {
        app::FrameData frame;
        app::CameraView view;
        view.nearClip = 0.3f;
        view.farClip = 3000;
        // The near and far values must match the two fields above, as the test expects the
        // projection to be adjusted in step with them.
        view.projection = glm::perspectiveLH_NO(1.0f, 16.0f / 9, 0.3f, 3000.0f);
        frame.screenCameras.push_back(view);
        frame.targetCameras.push_back(view);
        return frame;
    }
};

TEST_F(RenderQualityTest, LowSeesLessAndDrawsFewerPixelsThanHigh) {
    int shadowMap = 0;
    QualitySettings::SetQualityLevel(0);
    app::FrameData low = Frame();
    app::ApplyRenderQuality(low, shadowMap);
    EXPECT_FALSE(low.shadowsEnabled);
    EXPECT_LT(low.renderScale, 1);
    // The far plane moves as a projection made for the nearer distance would have it.
    const glm::mat4 expected = glm::perspectiveLH_NO(1.0f, 16.0f / 9, 0.3f, 600.0f);
    // Only two entries depend on the far plane, and they change little. With near 0.3, the depth
    // scale is 1.0010 for 600 m and 1.0002 for 3000 m, so a tolerance of 1e-4 still tells a moved
    // plane from an unmoved one.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(low.screenCameras[0].projection[c][r], expected[c][r], 1e-4f);
    }
    EXPECT_EQ(low.targetCameras[0].farClip, 3000) << "the mirror and the maps keep theirs";

    QualitySettings::SetQualityLevel(6);
    app::FrameData high = Frame();
    app::ApplyRenderQuality(high, shadowMap);
    EXPECT_TRUE(high.shadowsEnabled);
    EXPECT_GT(high.renderScale, 1) << "supersampled";
    EXPECT_EQ(high.screenCameras[0].farClip, 3000);
}

TEST_F(RenderQualityTest, NoLevelIsPoorerThanTheOneBelow) {
    const auto levels = app::RenderQualityLevels();
    // One preset is needed for each quality level, because the level serves as the index.
    ASSERT_EQ(levels.size(), QualitySettings::levels().size());
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(levels[i].shadowMapSize, levels[i - 1].shadowMapSize);
        EXPECT_GE(levels[i].shadowDistance, levels[i - 1].shadowDistance);
        EXPECT_GE(levels[i].drawDistance, levels[i - 1].drawDistance);
        EXPECT_GE(levels[i].sceneryDistance, levels[i - 1].sceneryDistance);
        // Holds within a single level: scenery past the draw distance is cut by the far plane
        // anyway, so a longer limit would do nothing.
        EXPECT_LE(levels[i].sceneryDistance, levels[i].drawDistance);
        EXPECT_GE(levels[i].pixelLights, levels[i - 1].pixelLights);
        EXPECT_GE(levels[i].renderScale, levels[i - 1].renderScale);
    }
}

// The near edge of the object's sphere decides, not its centre: 400 - 4 = 396 is beyond 300, but
// 310 - 15 = 295 is not. Buildings and roads are kept at the same distance, and a limit of 0 means
// no limit. The objects sit at eye height, so the distance is just the value along z.
TEST(SceneryDistance, OnlySmallSceneryFarOffIsLeftOut) {
    const glm::vec3 eye(0, 2, 0);
    const struct {
        const char* what;
        int layer;
        float along, radius, limit;
        bool out;
    } cases[] = {
        {"a tree beyond the limit", Layers::kTree, 400, 4, 300, true},
        {"a lamp beyond it", Layers::kProps, 400, 4, 300, true},
        {"a tree within it", Layers::kTree, 250, 4, 300, false},
        {"a big crown reaching back inside", Layers::kTree, 310, 15, 300, false},
        {"a building beyond it", Layers::kBuildings, 400, 4, 300, false},
        {"the road beyond it", Layers::kRoad, 400, 4, 300, false},
        {"a tree with no limit set", Layers::kTree, 4000, 4, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::BeyondSceneryDistance(c.layer, eye, {0, 2, c.along}, c.radius, c.limit),
                  c.out)
            << c.what;
    }
    // The presets: Low stops well short of High.
    EXPECT_LT(app::RenderQualityFor(0).sceneryDistance, app::RenderQualityFor(6).sceneryDistance);
}

}  // namespace
}  // namespace lh::test
