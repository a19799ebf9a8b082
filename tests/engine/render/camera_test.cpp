/*
 * Checks the camera's bookkeeping and projection without drawing anything, along with the static
 * quality and render settings. Render calls only leave counts or queued requests on the camera,
 * which the tests read back. Projection depends on the camera's transform, field of view and
 * viewport and on the size held by Screen, which is shared state, so tests that expect exact
 * pixels set or reset it first.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/render/quality_settings.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh {
namespace {

using CameraTest = test::SceneFixture;

TEST_F(CameraTest, RendersOnDemandAreCounted) {
    auto* cam = Make("Mirror")->AddComponent<Camera>();
    cam->renderOnDemand = true;
    cam->targetTexture = std::make_shared<RenderTexture>("Mirror", 256, 128);
    cam->Render();
    cam->Render();
    EXPECT_EQ(cam->pendingRenders, 2);
    EXPECT_EQ(cam->totalRenders, 2u);
    // The aspect comes from the target texture, 256 / 128 = 2, not from the screen.
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
}

// A phone held upright keeps the field of view across the screen: what a landscape screen
// frames at the edges of its height stays on the screen's sides.
TEST_F(CameraTest, UprightScreenKeepsTheFieldOfViewAcross) {
    auto* cam = Make("Main Camera")->AddComponent<Camera>();
    cam->fieldOfView = 60;
    const float edge = 5 * std::tan(29 * kDegToRad);  // just inside 30 degrees off the axis
    for (const auto& [w, h] : {std::pair{1280, 720}, {720, 1280}}) {
        Screen::SetNativeSize(w, h);
        // The point is 29 degrees off the axis, so at half a 720-pixel side it lands at 360 + 360
        // * tan 29 / tan 30, about 706. If the 60 degrees stayed on the height of an upright
        // screen, the side point would land near 974, well off its 720 pixels.
        const Vector3 side = cam->WorldToScreenPoint({edge, 0, 5});
        const Vector3 top = cam->WorldToScreenPoint({0, edge, 5});
        EXPECT_LT(side.x, static_cast<float>(w)) << w << "x" << h;
        EXPECT_LT(top.y, static_cast<float>(h)) << w << "x" << h;
    }
    Screen::SetNativeSize(720, 1280);
    cam->viewportSize = Vector2(1, 0.5f);  // half an upright screen is landscape again
    // The viewport is 720 by 640, so its own shape, not the screen's, must put the 60 degrees back
    // on the height. The point's slope of 0.665 then exceeds tan 30, 0.577, and it falls above the
    // 640-pixel top.
    EXPECT_GT(cam->WorldToScreenPoint({0, edge * 1.2f, 5}).y, 640.0f);
}

TEST_F(CameraTest, CubemapRenderKeepsThePoseOfTheMoment) {
    GameObject* go = Make("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    auto cube = std::make_shared<Cubemap>("Cubemap", 128);
    go->transform().SetPosition({0, 10, 0});
    cam->farClipPlane = 1500;
    cam->cullingMask = Layers::GetMask({"Default", "Road"});
    // The request must copy position, far plane and mask at the call, since all three are changed
    // before anything is drawn. A reference to the camera would give the later values.
    EXPECT_TRUE(cam->RenderToCubemap(cube));
    go->transform().SetPosition({5, 0, 0});  // and straight back, as the game does
    cam->farClipPlane = 1000;
    cam->cullingMask = kAllLayers;
    ASSERT_EQ(cam->pendingCubemaps.size(), 1u);
    EXPECT_EQ(cam->pendingCubemaps[0].position, Vector3(0, 10, 0));
    EXPECT_EQ(cam->pendingCubemaps[0].farClipPlane, 1500);
    EXPECT_EQ(cam->pendingCubemaps[0].cullingMask,
              (1u << Layers::kDefault) | (1u << Layers::kRoad));
    // Without a cubemap to draw into, the request is turned down by the return value.
    EXPECT_FALSE(cam->RenderToCubemap(nullptr));
}

TEST_F(CameraTest, CullingMaskByLayer) {
    auto* cam = Make("Cam")->AddComponent<Camera>();
    cam->cullingMask = kAllLayers & ~(1u << Layers::kVehicle);  // the cab view hides the body
    EXPECT_FALSE(cam->SeesLayer(Layers::kVehicle));
    EXPECT_TRUE(cam->SeesLayer(Layers::kDefault));
    // The mask has bits 0 to 31, and shifting by -1 or 32 is undefined in C++, so layers outside
    // that range must simply count as unseen.
    EXPECT_FALSE(cam->SeesLayer(-1));
    EXPECT_FALSE(cam->SeesLayer(32));
}

TEST_F(CameraTest, ProjectsAPointAheadToTheScreenCentre) {
    // The expected centre of 640, 360 belongs to the 1280 by 720 default; another test may have
    // left a different size.
    Screen::Reset();
    GameObject* go = Make("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->transform().SetPosition({0, 1, 0});
    const Vector3 p = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_NEAR(p.x, 640, 1e-3f);
    EXPECT_NEAR(p.y, 360, 1e-3f);
    // z is the distance ahead of the camera in world units, not a normalised depth.
    EXPECT_NEAR(p.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 2, 10}).y, 360);  // up is up
    EXPECT_GT(cam->WorldToScreenPoint({1, 1, 10}).x, 640);  // right is right
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = Make("Other");
    // Enabled but untagged, so it must never be picked, not even once the tagged camera is
    // switched off.
    other->AddComponent<Camera>();
    GameObject* go = Make("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(QualitySettings, SelectsByIndexAndClamps) {
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(QualitySettings::IndexOf(QualitySettings::current().name), 3);
    // Levels run from 0 to 6, so 42 ends at 6 and -1 at 0.
    QualitySettings::SetQualityLevel(42);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(QualitySettings::levels()[0].shadows);
    // An unknown name gives -1, which SetQualityLevel would clamp to the lowest level, so callers
    // have to check for it.
    EXPECT_EQ(QualitySettings::IndexOf("Nope"), -1);
    // The level is static and outlives the test, so it is put on the top one rather than left at
    // 0.
    QualitySettings::SetQualityLevel(6);
}

TEST(RenderSettings, ResetRestoresFog) {
    // Both values are moved away from their defaults first, or a Reset that did nothing would
    // pass.
    RenderSettings::fog = false;
    RenderSettings::fogEndDistance = 12;
    RenderSettings::Reset();
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogEndDistance, 300);
}

}  // namespace
}  // namespace lh
