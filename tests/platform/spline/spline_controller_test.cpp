/*
 * Checks how a controller places and moves its object along a spline. Position is a fraction of
 * the curve from 0 to 1, while speed is in units per second, so on the 30-unit route the expected
 * x is the fraction times 30, plus or minus speed times elapsed time. Setting the initial position
 * moves the object at once; after that, stepped frames move it.
 */
#include "platform/spline/spline_controller.hpp"

#include <gtest/gtest.h>

#include "platform/spline/spline.hpp"
#include "support/scene_fixture.hpp"

namespace lh {
namespace {

class SplineControllerTest : public test::SceneFixture {
  protected:
    SplineControllerTest() {
        GameObject* line = Make("Route");
        for (int i = 0; i < 4; ++i) {
            Make("P", line)->transform().SetLocalPosition({10.0f * static_cast<float>(i), 0, 0});
        }
        spline = line->AddComponent<Spline>();  // along +X, 30 long
        tractor = Make("Tractor");
        controller = tractor->AddComponent<SplineController>();
    }
    Spline* spline;
    GameObject* tractor;
    SplineController* controller;
};

TEST_F(SplineControllerTest, InitialPositionPlacesAHiddenObjectAtOnce) {
    // No frame is stepped in this test, so each pose must be written by the setter calls
    // themselves, even while the object is inactive.
    tractor->SetActive(false);
    controller->SetSpline(spline);
    controller->SetInitialPosition(0.5f);
    EXPECT_NEAR(glm::length(tractor->transform().position() - Vector3(15, 0, 0)), 0, 1e-3);
    EXPECT_NEAR(glm::length(tractor->transform().forward() - Vector3(1, 0, 0)), 0, 1e-4);

    controller->SetOrientationAxis(SplineAxis::Backward);
    EXPECT_NEAR(glm::length(tractor->transform().forward() - Vector3(-1, 0, 0)), 0, 1e-4);
    controller->SetInitialPosition(2);  // out of range: clamped to the end
    EXPECT_NEAR(tractor->transform().position().x, 30, 1e-3);
}

TEST_F(SplineControllerTest, MovesAtItsSpeedInEitherDirection) {
    controller->SetSpline(spline);
    controller->SetInitialPosition(0);
    controller->speed = 6;
    Step(0.25f, 4);  // one second
    EXPECT_NEAR(tractor->transform().position().x, 6, 1e-3);

    controller->direction = SplineDirection::Backward;
    // Backward travel starts from the far end: half a second at speed 6 takes x from 30 to 27.
    controller->SetInitialPosition(1);
    Step(0.25f, 2);
    EXPECT_NEAR(tractor->transform().position().x, 27, 1e-3);
}

TEST_F(SplineControllerTest, LoopsOrStopsAtTheEnd) {
    controller->SetSpline(spline);
    controller->SetInitialPosition(0.9f);  // x = 27
    controller->speed = 6;
    Step(0.5f, 2);  // 6 units on: past the end, around to x = 3
    EXPECT_NEAR(tractor->transform().position().x, 3, 1e-3);

    controller->wrap = SplineWrap::Clamp;
    controller->SetInitialPosition(0.9f);
    // The same 6 units would reach x = 33. Clamping holds the object at 30, with the position at
    // 1.
    Step(0.5f, 2);
    EXPECT_NEAR(tractor->transform().position().x, 30, 1e-3);
    EXPECT_FLOAT_EQ(controller->position(), 1);
}

TEST_F(SplineControllerTest, StandsStillWithoutASplineOrWhenItIsDestroyed) {
    controller->speed = 5;
    tractor->transform().SetPosition({1, 2, 3});
    Step(0.5f, 2);
    EXPECT_EQ(tractor->transform().position(), Vector3(1, 2, 3));

    controller->SetSpline(spline);
    Destroy(&spline->gameObject());
    Step(0.5f, 2);  // the handle reads empty: nothing moves, nothing crashes
    // Taken after the first steps, so a move made before the destruction took effect does not
    // count. From here on the position must hold.
    const Vector3 before = tractor->transform().position();
    Step(0.5f, 2);
    EXPECT_EQ(tractor->transform().position(), before);
}

}  // namespace
}  // namespace lh
