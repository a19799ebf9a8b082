/*
 * Drives the engine-start intro frame by frame, from the parked camera to the point where the
 * camera rig takes over. The saved position and heading are stored before Init exists, because
 * Init places the truck from them. Most tests then call StartEngine and step fixed time slices,
 * reading Init's flags, the camera and the UI in between. AddInit leaves the first frame to the
 * test, while StartIntro also pins the truck so that physics cannot disturb what is measured.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/animation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

class Intro : public DrivingFixture {
  protected:
    // The saved heading of 40 degrees matters to the first test, which works out the camera's
    // place from it. With the first-run flag left on, Init would use the spawn point instead.
    Intro() {
        BuildScene();
        Prefs::SetFirstRun(false);
        Prefs::SetLastPosition({200, 0, 100});
        Prefs::SetLastRotation(Euler(0, 40, 0));
    }
    Init* StartIntro() {
        Init* init = StartInit(true);
        init->truck->GetComponent<Rigidbody>()->SetKinematic(true);
        return init;
    }
    Camera* OwnCamera() { return camera->GetComponent<Camera>(); }
};

TEST_F(Intro, PreparesTheCameraInFrontOfTheTruckAndHidesTheDashboard) {
    Path("UI/DashBoard/Nav")->GetComponent<RectTransform>()->SetAnchoredPosition({77, 12});
    Init* init = AddInit(true);
    const Vector3 truckAt = init->truck->transform().position();
    Step(0.02f);

    EXPECT_TRUE(init->startAnimate);
    EXPECT_TRUE(FindIncludingHidden("UI/StartEngine")->activeSelf());
    // At progress 0 the blend from 20 to 100 gives 20, so the first frame must not have advanced
    // the drift.
    EXPECT_FLOAT_EQ(OwnCamera()->fieldOfView, 20 + (100 - 20) * 0.0f) << "no drift under the fade";
    // Pitch 10 and the truck's yaw of 40 turned by half a circle give a yaw of -140. An offset of
    // 13 backwards along that reversed heading lies in front of the truck, looking back at it.
    const Quaternion r = Euler(10, 40 - 180, 0);
    const Vector3 expected = truckAt + r * Vector3(1, 3, -13);
    EXPECT_NEAR(glm::distance(camera->transform().position(), expected), 0, 1e-3f);

    EXPECT_EQ(Path("UI/Controls")->GetComponent<RectTransform>()->anchoredPosition(),
              Vector2(0, -450));
    EXPECT_EQ(Path("UI/DashBoard/BottomBg")->GetComponent<RectTransform>()->anchoredPosition(),
              Vector2(0, -350));
    // Only the height is replaced: the x of 77 set above survives, so the piece slides straight
    // down out of view.
    EXPECT_EQ(Path("UI/DashBoard/Nav")->GetComponent<RectTransform>()->anchoredPosition(),
              Vector2(77, -350));
    for (const char* shrunk :
         {"UI/DashBoard/Fuel", "UI/Pause", "UI/NavMask/Masked", "UI/DashBoard/NavPercentage"}) {
        EXPECT_EQ(Path(shrunk)->transform().localScale(), Vector3(0, 0, 0)) << shrunk;
    }
}

TEST_F(Intro, TheFirstTargetIsAlwaysWellToOneSide) {
    Init* init = AddInit(true);
    init->truck->transform().SetPositionAndRotation({0, 0, 0}, Euler(0, 0, 0));
    const Quaternion r = Euler(10, -180, 0);
    std::set<int> sides;
    // The target is random, so 300 seeds are tried and the sideways values collected. The set must
    // match exactly: -6 to -4 and 3 to 5 all have to turn up, and nothing between -3 and 2 may.
    // Undoing the rotation r turns each target back into the plain offsets the ranges apply to.
    for (uint32_t seed = 0; seed < 300; ++seed) {
        Random::InitState(seed);
        init->SetStartAnim();
        const Vector3 local = glm::inverse(r) * init->animateTo;
        const int side = static_cast<int>(std::lround(local.x));
        EXPECT_NEAR(local.x, static_cast<float>(side), 1e-3f);
        EXPECT_GE(local.y, -0.4f - 1e-4f);
        EXPECT_LE(local.y, 1.0f + 1e-4f);
        EXPECT_NEAR(local.z, -4.5f, 1e-3f);
        sides.insert(side);
    }
    EXPECT_EQ(sides, (std::set<int>{-6, -5, -4, 3, 4, 5}));
}

TEST_F(Intro, TheShakeRestoresTheCabExactly) {
    Init* init = StartIntro();
    Transform& head = DescendantByPath(init->truck.Get(), "Chassis/Head")->transform();
    head.SetLocalEulerAngles({3, 7, 1});
    const Quaternion before = head.localRotation();

    init->StartEngine();
    EXPECT_FALSE(FindIncludingHidden("UI/StartEngine")->activeSelf());
    // The cab hangs on its own joint: compare in the frame the shake ends, before the next
    // physics step moves it again.
    init->truck->GetComponent<Rigidbody>()->SetKinematic(true);
    if (auto* cab = head.gameObject().GetComponent<Rigidbody>()) cab->SetKinematic(true);
    bool moved = false;
    int frames = 0;
    while (!init->isEngineStarted && frames < 100) {
        Step(0.02f);
        ++frames;
        // Collected over the whole loop, since a single shaken frame could happen to match the
        // starting rotation.
        moved = moved || head.localRotation() != before;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(frames, 50, 1) << "one second of shaking";
    const Quaternion after = head.localRotation();
    // Compared exactly, part by part: the starting rotation has to be put back from a copy.
    // Undoing the shake step by step would leave rounding errors and fail here.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    EXPECT_EQ(after.w, before.w);
}

TEST_F(Intro, TheDashboardFliesBackInItsOrder) {
    Init* init = StartIntro();
    auto* rpm = Add<Animation>("UI/DashBoard/RPM");
    rpm->clips.push_back(
        {"In", {{AnimationStepKind::MoveTo, {0, 0, 0}, 0, 0.5f, Ease::Linear}}, {}, false});
    auto* controls = Add<Animation>("UI/Controls");
    controls->clips.push_back(
        {"In", {{AnimationStepKind::MoveTo, {0, 0, 0}, 0, 0.5f, Ease::Linear}}, {}, false});
    init->StartEngine();
    // Time since StartEngine is 0.9 s here, then 1.1 s, then 2.4 s. The rev counter's clip must
    // begin between the first two and the controls' clip after the second.
    Step(0.1f, 9);
    EXPECT_FALSE(rpm->isPlaying());
    Step(0.1f, 2);
    EXPECT_TRUE(rpm->isPlaying());
    EXPECT_FALSE(controls->isPlaying());
    Step(0.1f, 13);
    // The clip lasts half a second and may already be over at 2.4 s, so having arrived at (0, 0)
    // counts as well as still playing.
    EXPECT_TRUE(controls->isPlaying() ||
                Path("UI/Controls")->GetComponent<RectTransform>()->anchoredPosition() ==
                    Vector2(0, 0));
}

struct WarnCase {
    const char* name;
    int shownBefore;
    bool shown;
};

class IntroWarning : public Intro, public ::testing::WithParamInterface<WarnCase> {};

TEST_P(IntroWarning, TheCameraSwingsBehindAndHandsOverWithTheWarningOnlyOnce) {
    Store::Instance().SetInt("IeWrn", GetParam().shownBefore);
    Init* init = StartIntro();
    init->StartEngine();
    // The limit of 1000 frames, 20 seconds of game time, keeps a swing that never finishes from
    // hanging the test; the assertion below then reports it.
    for (int frame = 0; frame < 1000 && !init->isCamActivated; ++frame) Step(0.02f);

    ASSERT_TRUE(init->isCamActivated);
    EXPECT_EQ(OwnCamera()->fieldOfView, 60);
    EXPECT_EQ(FindIncludingHidden("UI/Warn")->activeSelf(), GetParam().shown);
    // Reads 1 in both cases: a first showing raises the stored 0, and a later intro leaves the 1
    // alone.
    EXPECT_EQ(Store::Instance().GetInt("IeWrn"), 1);
    // Behind the truck: the camera looks along the truck's heading.
    const Vector3 toTruck = init->truck->transform().position() - camera->transform().position();
    // A dot product above 0.5 means the view is within 60 degrees of the truck's heading, which a
    // camera still in front would fail.
    EXPECT_GT(glm::dot(glm::normalize(toTruck), init->truck->transform().forward()), 0.5f);

    const Vector3 parked = camera->transform().position();
    Step(0.02f, 10);
    EXPECT_EQ(camera->transform().position(), parked) << "the camera rig is in charge now";
}

INSTANTIATE_TEST_SUITE_P(Cases, IntroWarning,
                         ::testing::Values(WarnCase{"FirstIntro", 0, true},
                                           WarnCase{"LaterIntro", 1, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Intro, PressingStartUnderTheFadeStillShakesAndTheSwingWaits) {
    Init* init = StartIntro();
    const Vector3 before = camera->transform().position();
    init->StartEngine();
    Step(0.02f, 5);
    // The overlay is still above 0.7 after these few frames, and the camera has to stay put
    // although the engine was already asked to start. The 60 frames that follow cover both the
    // rest of the shake and the start of the swing.
    EXPECT_GT(init->clor, 0.7f);
    EXPECT_EQ(camera->transform().position(), before);
    Step(0.02f, 60);
    EXPECT_TRUE(init->isEngineStarted);
    EXPECT_NE(camera->transform().position(), before);
}

}  // namespace
}  // namespace lh::test
