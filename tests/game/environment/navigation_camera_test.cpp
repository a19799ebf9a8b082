/*
 * Checks a camera that hangs above and behind the player's truck, turns smoothly with its heading
 * and asks for a render at a fixed interval of game time. The fixture makes a truck and a hidden
 * view; a test adjusts them, shows the view with Begin and steps on with NextRender. Begin already
 * includes the first render, so later counts start from one. Replacing or removing the truck,
 * pausing and hiding the view are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shader.hpp"
#include "game/environment/navigation_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {
namespace {

// Frames of 10 ms: the 0.0866667 s interval then spans nine frames.
constexpr float kFrame = 0.01f;
// 0.0866667 / 0.01 is about 8.7, and a render can only fall on a whole frame: eight frames are too
// short, the ninth passes the interval.
constexpr int kFramesPerRender = 9;

// The signed difference from b to a in degrees, in -180..180.
float AngleBetween(float a, float b) {
    // The remainder lies between -360 and 360, so a single correction is enough. From 350 to 10
    // the difference is -340, which becomes 20; from 10 to 250 it is 240, which becomes -120.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

class NavigationCameraTest : public SceneFixture {
  protected:
    NavigationCameraTest() {
        Time::SetFixedDeltaTime(0);
        truck = MakeTruck("Renault");
        view = Make("NavigationCamera");
        camera = view->AddComponent<Camera>();
        camera->renderOnDemand = true;
        // The view stays hidden until Begin, so a test can place the truck or set a shader before
        // the component first runs.
        view->SetActive(false);
        nav = view->AddComponent<NavigationCamera>();
    }

    GameObject* MakeTruck(const char* name) {
        GameObject* go = Make(name);
        go->tag = "Player";
        Scene::LifecycleBatch batch(*scene);
        go->AddComponent<Rigidbody>();
        go->AddComponent<VehicleController>();
        return go;
    }
    // Shows the view and runs its first frame (the set-up and the first render).
    void Begin() {
        view->SetActive(true);
        Step(kFrame);
    }
    // Runs frames up to and including the next render.
    void NextRender() { Step(kFrame, kFramesPerRender); }

    GameObject* truck = nullptr;
    GameObject* view = nullptr;
    Camera* camera = nullptr;
    NavigationCamera* nav = nullptr;
};

TEST_F(NavigationCameraTest, HangsHighBehindThePlayersTruckLookingAtIt) {
    truck->transform().SetPosition({100, 2, 50});
    Begin();
    EXPECT_EQ(nav->target.Get(), truck);
    EXPECT_EQ(nav->cam.Get(), camera);
    EXPECT_EQ(camera->pendingRenders, 1);
    const Vector3 p = view->transform().position();
    // With a heading of 0 the truck faces +z, so the camera at (100, 72, -30) is 70 above it and
    // 80 behind.
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 72, 1e-3);
    EXPECT_NEAR(p.z, -30, 1e-3);
    const Vector3 towards = glm::normalize(Vector3(100, 2, 50) - p);
    EXPECT_GT(glm::dot(view->transform().forward(), towards), 0.9999f);
}

TEST_F(NavigationCameraTest, RendersOnceEveryIntervalOfGameTimeAndNotWhilePaused) {
    Begin();
    // Eight frames after the first render the interval isn't over yet; the single frame after them
    // completes it.
    Step(kFrame, kFramesPerRender - 1);
    EXPECT_EQ(camera->pendingRenders, 1) << "too early for the second render";
    Step(kFrame);
    EXPECT_EQ(camera->pendingRenders, 2);
    Time::SetTimeScale(0);
    Step(kFrame, 100);
    EXPECT_EQ(camera->pendingRenders, 2);
}

TEST_F(NavigationCameraTest, AHeadingChangeIsSmoothedOverSeveralRendersTheShorterWay) {
    struct Case {
        float from, to;
    };
    // The turns are +90, +20 across the zero heading, and -120. The first render should therefore
    // move the angle by about 13.5, 3 and -18 degrees.
    for (const Case c : {Case{0, 90}, Case{350, 10}, Case{10, 250}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        truck->transform().SetEulerAngles({0, c.from, 0});
        // Settled behind the truck first.
        view->SetActive(true);
        // Each render leaves about 0.85 of the remaining turn, so after 80 of them even 120
        // degrees has shrunk far below the tolerance.
        for (int i = 0; i < 80; ++i) NextRender();
        ASSERT_NEAR(AngleBetween(nav->currentRotationAngle, c.from), 0, 0.01f);

        truck->transform().SetEulerAngles({0, c.to, 0});
        const float turn = AngleBetween(c.to, c.from);
        NextRender();
        // 0.15 of the way (frame time 0.01 x 15) at the first render, turning the shorter way.
        EXPECT_NEAR(AngleBetween(nav->currentRotationAngle, c.from), turn * 0.15f, 0.05f);
        for (int i = 0; i < 80; ++i) NextRender();
        EXPECT_NEAR(AngleBetween(nav->currentRotationAngle, c.to), 0, 0.05f);
        EXPECT_NEAR(AngleBetween(view->transform().eulerAngles().y, c.to), 0, 0.05f);
    }
}

TEST_F(NavigationCameraTest, WithoutAReplacementShaderTheViewDrawsNormally) {
    Begin();
    EXPECT_EQ(camera->replacementShader(), nullptr);
}

TEST_F(NavigationCameraTest, AReplacementShaderIsChosenByTheRenderTypeTag) {
    nav->navShader = Shader::Find("Unlit/Color");
    ASSERT_NE(nav->navShader, nullptr);
    Begin();
    EXPECT_EQ(camera->replacementShader(), nav->navShader);
    EXPECT_EQ(camera->replacementTag(), "RenderType");
}

TEST_F(NavigationCameraTest, FollowsTheNextTruckWhenTheFollowedOneIsReplaced) {
    Begin();
    Destroy(truck);
    // A frame passes with no truck at all, so the view has to get over the gap and then find the
    // new one without being shown again.
    Step(kFrame);
    GameObject* next = MakeTruck("Volvo");
    next->transform().SetPosition({-40, 0, 10});
    NextRender();
    EXPECT_EQ(nav->target.Get(), next);
    EXPECT_NEAR(view->transform().position().x, -40, 1e-3);
}

TEST_F(NavigationCameraTest, WithoutATruckNothingIsRendered) {
    Destroy(truck);
    Step(kFrame);
    Begin();
    NextRender();
    // Time for a second render has passed as well, so this rules out a late request and not just
    // one at the start.
    EXPECT_EQ(camera->pendingRenders, 0);
}

TEST_F(NavigationCameraTest, HidingAndShowingTheViewKeepsOneRenderLoop) {
    Begin();
    view->SetActive(false);
    Step(kFrame, 30);
    const int before = camera->pendingRenders;
    view->SetActive(true);
    // 27 frames span three intervals. A loop that had survived the hiding would add its own
    // renders and take the count above four.
    Step(kFrame, kFramesPerRender * 3);
    EXPECT_EQ(camera->pendingRenders - before, 4) << "one at once, then one per interval";
}

}  // namespace
}  // namespace lh::test
