/*
 * Checks a component that asks an on-demand camera for renders at a steady rate of game time. The
 * tests step frames of a sixtieth of a second and read how far the camera's `pendingRenders` has
 * grown. They pause time, toggle the component and hide its object to show that the loop stops,
 * and that it comes back as a single loop.
 */
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "game/environment/mirror_camera.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh::test {
namespace {

constexpr float kFrame = 1.0f / 60;

class MirrorCameraTest : public SceneFixture {
  protected:
    MirrorCameraTest() {
        Time::SetFixedDeltaTime(0);
        mirror = Make("Sag");
        camera = mirror->AddComponent<Camera>();
        camera->renderOnDemand = true;
    }

    // Renders asked for during `seconds` of frames.
    int RendersOver(float seconds) {
        const int before = camera->pendingRenders;
        // The half rounds to the nearest frame: a quotient of 59.99 would otherwise be cut to 59
        // and lose a frame.
        Step(kFrame, static_cast<int>(seconds / kFrame + 0.5f));
        return camera->pendingRenders - before;
    }

    GameObject* mirror = nullptr;
    Camera* camera = nullptr;
};

TEST_F(MirrorCameraTest, RendersItsOwnCameraTwentyTimesASecondOfGameTime) {
    auto* loop = mirror->AddComponent<MirrorCamera>();
    EXPECT_EQ(loop->cam.Get(), camera);
    EXPECT_EQ(camera->pendingRenders, 1) << "the first render comes at once";
    EXPECT_EQ(RendersOver(1), 20);
    EXPECT_EQ(RendersOver(0.5f), 10);
}

TEST_F(MirrorCameraTest, RendersNothingWhileTheGameIsPaused) {
    mirror->AddComponent<MirrorCamera>();
    Step(kFrame, 6);
    Time::SetTimeScale(0);
    EXPECT_EQ(RendersOver(1), 0);
    Time::SetTimeScale(1);
    EXPECT_EQ(RendersOver(1), 20);
}

TEST_F(MirrorCameraTest, DisablingStopsTheRendersAndEnablingNeverDoublesTheLoop) {
    auto* loop = mirror->AddComponent<MirrorCamera>();
    Step(kFrame, 6);
    loop->SetEnabled(false);
    EXPECT_EQ(RendersOver(1), 0);

    // Switched on and off again within one frame, then on for good.
    for (int i = 0; i < 3; ++i) {
        loop->SetEnabled(true);
        loop->SetEnabled(false);
    }
    loop->SetEnabled(true);
    // This frame keeps the render made on restarting out of the count that follows.
    Step(kFrame);
    // A loop left over from the quick toggles would push this above 20.
    EXPECT_EQ(RendersOver(1), 20);
}

TEST_F(MirrorCameraTest, HidingTheMirrorStopsItAndShowingItRestartsOneLoop) {
    mirror->AddComponent<MirrorCamera>();
    Step(kFrame, 6);
    mirror->SetActive(false);
    EXPECT_EQ(RendersOver(1), 0);
    mirror->SetActive(true);
    Step(kFrame);
    EXPECT_EQ(RendersOver(1), 20);
}

TEST_F(MirrorCameraTest, AnAuthoredCameraIsKeptAndASwitchedOffCameraIsNotAsked) {
    GameObject* other = Make("Other");
    auto* otherCamera = other->AddComponent<Camera>();
    // The mirror is hidden so that `cam` can be set before the component first runs and settles on
    // a camera.
    mirror->SetActive(false);
    auto* loop = mirror->AddComponent<MirrorCamera>();
    loop->cam = otherCamera;
    mirror->SetActive(true);
    EXPECT_EQ(loop->cam.Get(), otherCamera);
    Step(kFrame, 60);
    // One render at once and twenty more over the 60 frames, which last one second.
    EXPECT_EQ(otherCamera->pendingRenders, 21);
    EXPECT_EQ(camera->pendingRenders, 0);

    otherCamera->SetEnabled(false);
    const int before = otherCamera->pendingRenders;
    Step(kFrame, 60);
    EXPECT_EQ(otherCamera->pendingRenders, before);
}

TEST_F(MirrorCameraTest, ABadIntervalRendersEveryFrameInsteadOfStopping) {
    mirror->SetActive(false);
    auto* loop = mirror->AddComponent<MirrorCamera>();
    loop->shortWait = -1;
    mirror->SetActive(true);
    // A negative wait is over by the next frame, so ten frames give ten renders.
    EXPECT_EQ(RendersOver(10 * kFrame), 10);
}

}  // namespace
}  // namespace lh::test
