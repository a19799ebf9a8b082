/*
 * Checks that a map camera swaps the global fog and ambient colours for its own while it draws,
 * then puts the scene's values back. The tests stand in for the renderer by invoking the camera's
 * pre-render and post-render events by hand, in that order for a normal frame. What was saved at
 * the first event is what the second restores, so the tests also cover a missing first event and a
 * switch-off between the two.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/render_settings.hpp"
#include "game/environment/menu_navigation_camera.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {
namespace {

// The three colours all differ, so a value restored from the wrong place shows up in a comparison.
const Color kSceneAmbient{0.2f, 0.3f, 0.4f, 1};
const Color kSceneSky{0.6f, 0.7f, 0.8f, 1};
const Color kMapAmbient{0.9f, 0.9f, 0.85f, 1};

class MenuNavigationCameraTest : public SceneFixture {
  protected:
    MenuNavigationCameraTest() {
        // Render settings are global, so they are reset before and after each test to keep one
        // test's values out of the next.
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::ambientLight = kSceneAmbient;
        RenderSettings::ambientSkyColor = kSceneSky;
        GameObject* go = Make("MenuCamera");
        camera = go->AddComponent<Camera>();
        // The object is inactive while the component is added, so `bcolor` is set before the
        // component is first enabled.
        go->SetActive(false);
        map = go->AddComponent<MenuNavigationCamera>();
        map->bcolor = kMapAmbient;
        go->SetActive(true);
    }
    ~MenuNavigationCameraTest() override { RenderSettings::Reset(); }

    Camera* camera = nullptr;
    MenuNavigationCamera* map = nullptr;
};

TEST_F(MenuNavigationCameraTest, DrawsWithoutFogUnderItsOwnAmbientAndPutsTheSceneBack) {
    camera->onPreRender.Invoke(*camera);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientLight, kMapAmbient);
    EXPECT_EQ(RenderSettings::ambientSkyColor, kMapAmbient);
    EXPECT_TRUE(map->revertFogState);
    EXPECT_EQ(map->acolor, kSceneAmbient);

    camera->onPostRender.Invoke(*camera);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientLight, kSceneAmbient);
    // The sky colour comes back as the remembered ambient light colour.
    EXPECT_EQ(RenderSettings::ambientSkyColor, kSceneAmbient);
}

TEST_F(MenuNavigationCameraTest, AFoglessSceneStaysFogless) {
    RenderSettings::fog = false;
    camera->onPreRender.Invoke(*camera);
    camera->onPostRender.Invoke(*camera);
    EXPECT_FALSE(RenderSettings::fog);
}

TEST_F(MenuNavigationCameraTest, ASwitchedOffMapLeavesTheSceneAlone) {
    map->SetEnabled(false);
    camera->onPreRender.Invoke(*camera);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientLight, kSceneAmbient);
    EXPECT_EQ(camera->onPreRender.listenerCount(), 0u);
    EXPECT_EQ(camera->onPostRender.listenerCount(), 0u);

    map->SetEnabled(true);
    EXPECT_EQ(camera->onPreRender.listenerCount(), 1u) << "hooked once again";
}

TEST_F(MenuNavigationCameraTest, AnUnpairedPostRenderRestoresNothing) {
    RenderSettings::ambientLight = kSceneSky;
    camera->onPostRender.Invoke(*camera);
    // Without a pre-render nothing has been saved, and restoring anyway would overwrite the
    // scene's colour with an unset one.
    EXPECT_EQ(RenderSettings::ambientLight, kSceneSky);
    EXPECT_TRUE(RenderSettings::fog);
}

TEST_F(MenuNavigationCameraTest, SwitchedOffBetweenTheHooksItStillPutsTheFogBack) {
    camera->onPreRender.Invoke(*camera);
    map->SetEnabled(false);
    // Disabling removes the post-render listener, so the restore has to happen during the
    // switch-off itself.
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientLight, kSceneAmbient);
}

}  // namespace
}  // namespace lh::test
