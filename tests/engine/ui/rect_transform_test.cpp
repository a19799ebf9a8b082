/*
 * Checks how a UI rectangle is worked out from anchors, pivot, offset and size. The table calls
 * the static layout function on one fixed parent and needs no scene; the later tests build
 * elements on the fixture's 1280 x 720 canvas and read corners, hits and positions through the
 * transform chain. Canvas coordinates start at the centre, so the edges lie at 640 and 360 units
 * from it, and the expected numbers depend on that size.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/case_name.hpp"

namespace lh {
namespace {

// The rows below fill the members by position, and five of them share a type, so a changed order
// would still compile but mean something else.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expected;
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, GivesTheRectInTheParent) {
    const LayoutCase& c = GetParam();
    // Spans -200 to 200 by -100 to 100: the centre is the origin, and the unequal sides expose a
    // mix-up of width and height.
    const Rect parent{{-200, -100}, {400, 200}};
    const Rect r =
        RectTransform::Layout(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
    EXPECT_FLOAT_EQ(r.min.x, c.expected.min.x) << c.name;
    EXPECT_FLOAT_EQ(r.min.y, c.expected.min.y) << c.name;
    EXPECT_FLOAT_EQ(r.size.x, c.expected.size.x) << c.name;
    EXPECT_FLOAT_EQ(r.size.y, c.expected.size.y) << c.name;
}

// Size is the anchor span times the parent's size, plus sizeDelta. The pivot point lies at the
// pivot's fraction of that span, moved by the anchored position. Top right: the anchors meet at
// (200, 100), the pivot lands on (190, 90), and taking off 1 x (50, 20) gives (140, 70). Stretch
// with inset: 400 - 20 = 380 wide, centred on 0, so min.x is -190. With both anchors on one point,
// sizeDelta is the whole size.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout,
                         ::testing::Values(LayoutCase{"centred point",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {50, 20},
                                                      {{-25, -10}, {50, 20}}},
                                           LayoutCase{"offset point",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {10, -5},
                                                      {50, 20},
                                                      {{-15, -15}, {50, 20}}},
                                           LayoutCase{"pivot lower left",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {50, 20},
                                                      {{0, 0}, {50, 20}}},
                                           LayoutCase{"top right corner, pivot top right",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -10},
                                                      {50, 20},
                                                      {{140, 70}, {50, 20}}},
                                           LayoutCase{"full stretch",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {{-200, -100}, {400, 200}}},
                                           LayoutCase{"stretch with 10 inset",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-20, -20},
                                                      {{-190, -90}, {380, 180}}},
                                           LayoutCase{"bottom strip, 60 high",
                                                      {0, 0},
                                                      {1, 0},
                                                      {0.5f, 0},
                                                      {0, 0},
                                                      {0, 60},
                                                      {{-200, -100}, {400, 60}}},
                                           LayoutCase{"left half",
                                                      {0, 0},
                                                      {0.5f, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {{-200, -100}, {200, 200}}}),
                         [](const auto& c) { return test::CaseName(c.param.name); });

using RectTransformTree = test::UiFixture;

TEST_F(RectTransformTree, NestedElementsComposeScaleAndAnchors) {
    // A panel stretched over the canvas with a 20 inset, a button in its upper-right corner.
    GameObject* panelGo = Make("Panel", root);
    auto* panel = panelGo->AddComponent<RectTransform>();
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    // The anchors span the canvas, so this is a difference from it: 1280 - 40 by 720 - 40 gives
    // 1240 x 680.
    panel->sizeDelta = {-40, -40};
    panel->SetAnchoredPosition({0, 0});
    RectTransform* button = Element("Button", {-10, -10}, {100, 50}, panelGo);
    button->anchorMin = button->anchorMax = button->pivot = {1, 1};
    // Set again now that anchors and pivot sit in the corner, so -10 is the gap between the
    // panel's upper-right corner and the button's own.
    button->SetAnchoredPosition({-10, -10});

    EXPECT_EQ(panel->rect().size, Vector2(1240, 680));
    auto corners = button->CanvasCorners();
    EXPECT_FLOAT_EQ(corners[2].x, 640 - 20 - 10);  // upper right
    EXPECT_FLOAT_EQ(corners[2].y, 360 - 20 - 10);
    EXPECT_FLOAT_EQ(corners[0].x, 640 - 30 - 100);

    // Scaling the panel by 0.5 about its centre pulls the button in.
    panelGo->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel's centre is the canvas's centre, so the scale simply multiplies canvas
    // coordinates: (610, 330) becomes (305, 165).
    corners = button->CanvasCorners();
    EXPECT_FLOAT_EQ(corners[2].x, (620 - 10) * 0.5f);
    EXPECT_FLOAT_EQ(corners[2].y, (340 - 10) * 0.5f);
}

TEST_F(RectTransformTree, FollowsTheScreenWhenItsShapeChanges) {
    RectTransform* corner = Element("Corner", {0, 0}, {100, 100});
    corner->anchorMin = corner->anchorMax = {1, 0};
    corner->pivot = {1, 0};
    corner->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(corner->CanvasCorners()[3].x, 640);

    // The scale stays 720 / 720 = 1 and the extra pixels become canvas width. Matching the width
    // would give 1920 / 1280 = 1.5 and leave the edge at 640.
    canvas->matchWidthOrHeight = 1;  // scale by height: 1920 x 720 is 1920 canvas units wide
    Screen::SetNativeSize(1920, 720);
    // Half of 1920. No Step() runs after the resize, so the corners must follow the screen without
    // a frame passing.
    EXPECT_FLOAT_EQ(corner->CanvasCorners()[3].x, 960);
    EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTree, LocalPositionAndAnchoredPositionStayInStep) {
    RectTransform* rt = Element("Gear", {0, 0}, {40, 40});
    rt->anchorMin = rt->anchorMax = {0, 0};  // anchored at the canvas's lower-left corner
    rt->SetAnchoredPosition({30, 40});
    // Measured from the canvas's centre to the element's pivot: -640 + 30 and -360 + 40.
    EXPECT_EQ(rt->transform().localPosition(), Vector3(-610, -320, 0));

    // Code that moves the element by its local position is seen in the anchored position.
    rt->transform().SetLocalPosition({-600, -300, 5});
    // -600 + 640 and -300 + 360. Depth has no anchored counterpart and must come through
    // unchanged.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(40, 60));
    EXPECT_EQ(rt->transform().localPosition().z, 5);
}

TEST_F(RectTransformTree, ElementShrunkToZeroContainsNothing) {
    RectTransform* rt = Element("Fuel", {0, 0}, {100, 100});
    EXPECT_TRUE(rt->ContainsCanvasPoint({10, 10}));
    // A zero scale has no inverse, so the point cannot be mapped back into the element; even the
    // centre, where it still sits, must miss.
    rt->transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(rt->ContainsCanvasPoint({0, 0}));
}

TEST_F(RectTransformTree, RotatedElementHitsInItsOwnFrame) {
    RectTransform* rt = Element("Needle", {0, 0}, {200, 20});
    // The quarter turn stands the 200 x 20 bar upright, covering x from -10 to 10 and y from -100
    // to 100. Testing against the unrotated rectangle would reverse both answers.
    rt->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(rt->ContainsCanvasPoint({0, 90}));
    EXPECT_FALSE(rt->ContainsCanvasPoint({90, 0}));
}

}  // namespace
}  // namespace lh
