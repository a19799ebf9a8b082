/*
 * Checks how a canvas derives its scale factor and uses it to convert between screen pixels and
 * canvas units, whose origin is the centre of the screen. The numbers rest on a reference size of
 * 1280 by 720, at which the scale is 1.
 */
#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/case_name.hpp"

namespace lh {
namespace {

struct ScaleCase {
    Vector2 screen;
    float match;
    float expected;
};

class CanvasScale : public test::UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, ScaleWithScreenSize) {
    const ScaleCase& c = GetParam();
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.expected, 1e-5f);
}

// Match 0 follows the width, 1 the height, and 0.5 takes the geometric mean of both ratios. At
// 1280x1440 the ratios are 1 and 2, giving 1, 2 and the square root of 2. A screen of zero width
// must give 1, not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScale,
    ::testing::Values(ScaleCase{{1280, 720}, 0.5f, 1}, ScaleCase{{2560, 1440}, 0.5f, 2},
                      ScaleCase{{640, 360}, 0, 0.5f}, ScaleCase{{1280, 1440}, 0, 1},
                      ScaleCase{{1280, 1440}, 1, 2}, ScaleCase{{1280, 1440}, 0.5f, std::sqrt(2.0f)},
                      ScaleCase{{0, 720}, 0.5f, 1}),  // no screen yet
    [](const auto& c) {
        return test::CaseName(c.param.screen.x) + "x" + test::CaseName(c.param.screen.y) +
               "_Match" + test::CaseName(c.param.match);
    });

using CanvasSpace = test::UiFixture;

TEST_F(CanvasSpace, ConstantPixelSizeAndWorldSpace) {
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2;
    // The screen size plays no part in this mode.
    EXPECT_EQ(canvas->ScaleFactor({3000, 2000}), 2);
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    // World space overrides the constant factor of 2 that is still set.
    EXPECT_EQ(canvas->ScaleFactor({3000, 2000}), 1);
}

TEST_F(CanvasSpace, ScreenPixelsMapToCanvasUnitsAroundTheCentre) {
    Screen::SetNativeSize(2560, 1440);  // scale 2
    EXPECT_EQ(canvas->size(), Vector2(1280, 720));
    EXPECT_EQ(canvas->ScreenToCanvas({1280, 720}), Vector2(0, 0));
    // The distance from the centre divided by the scale: (0 - 1280) / 2 is -640 and (0 - 720) / 2
    // is -360.
    EXPECT_EQ(canvas->ScreenToCanvas({0, 0}), Vector2(-640, -360));
    EXPECT_EQ(canvas->CanvasToScreen({640, 360}), Vector2(2560, 1440));
}

TEST_F(CanvasSpace, NestedCanvasIsNotARoot) {
    GameObject* inner = Make("Inner", root);
    auto* nested = inner->AddComponent<Canvas>();
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_FALSE(nested->isRootCanvas());
    // The lookup from the nested canvas's own object must pass over it and end at the outer one.
    EXPECT_EQ(inner->GetComponent<RectTransform>()->rootCanvas(), canvas);
}

}  // namespace
}  // namespace lh
