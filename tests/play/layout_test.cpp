/*
 * Starts the game and its engine on five screen shapes and measures where the driver's controls
 * end up. The shape reaches the fixture through its constructor, so the size is settled before the
 * game starts. Each control's canvas corners become a box in screen pixels, which is held against
 * the edges of the screen and then against every other box.
 */
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

// The name becomes the last part of the test's name, so it must be unique and made of letters and
// digits.
struct ScreenShape {
    const char* name;
    int width, height;
};

class LayoutTest : public PlayFixture, public ::testing::WithParamInterface<ScreenShape> {
  protected:
    LayoutTest() : PlayFixture(GetParam().width, GetParam().height) {}

    struct Box {
        Vector2 lo, hi;
    };
    static Box ScreenBox(std::string_view path) {
        // The path must lead to an object with a RectTransform, as neither lookup is tested for
        // null; the test asserts Shown first.
        auto* rect = GameObject::Find(path)->GetComponent<RectTransform>();
        const auto c = rect->CanvasCorners();
        Canvas* canvas = rect->rootCanvas();
        // Starts inside out, so the first corner sets both ends. Going through all the corners
        // gives an upright box around a turned control too.
        Box b{Vector2(1e9f), Vector2(-1e9f)};
        for (const auto& corner : c) {
            const Vector2 p = canvas->CanvasToScreen({corner.x, corner.y});
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
        }
        return b;
    }
};

// Every control a driver uses is on the screen and none covers another, on each shape a
// phone or a window may have.
TEST_P(LayoutTest, TheControlsFitAndStandApart) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    const std::vector<std::string> controls = {"UI/Controls/Gas",
                                               "UI/Controls/Brake",
                                               "UI/Controls/Retarder",
                                               "UI/Controls/CC",
                                               "UI/Controls/Gear",
                                               "UI/Controls/SteeeringWheel/Steering Wheel",
                                               "UI/Pause",
                                               "UI/OtherButtons/More",
                                               "UI/DashBoard/Change Camera Button",
                                               "UI/DashBoard/Headlights Button",
                                               "UI/DashBoard/RPM",
                                               "UI/DashBoard/Nav",
                                               "UI/NavMask"};
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    std::vector<Box> boxes;
    for (const std::string& path : controls) {
        ASSERT_TRUE(Shown(path)) << path;
        const Box b = ScreenBox(path);
        // One pixel of leeway for rounding: on a screen 800 wide a right edge at 801 passes and
        // one at 802 fails.
        EXPECT_TRUE(b.lo.x >= -1 && b.lo.y >= -1 && b.hi.x <= w + 1 && b.hi.y <= h + 1)
            << path << " leaves the screen";
        boxes.push_back(b);
    }
    // Starting at i + 1 compares each pair once, 78 pairs for the 13 controls, and no box with
    // itself.
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            // Being separated along one axis is enough. A box ending at x 300 and another starting
            // at 299 still count as apart; starting at 298 they must be apart vertically.
            const bool apart =
                boxes[i].hi.x <= boxes[j].lo.x + 1 || boxes[j].hi.x <= boxes[i].lo.x + 1 ||
                boxes[i].hi.y <= boxes[j].lo.y + 1 || boxes[j].hi.y <= boxes[i].lo.y + 1;
            EXPECT_TRUE(apart) << controls[i] << " overlaps " << controls[j];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Values(ScreenShape{"Window1280x720", 1280, 720},
                                           ScreenShape{"FourByThree800x600", 800, 600},
                                           ScreenShape{"Phone2400x1080", 2400, 1080},
                                           ScreenShape{"PhoneUpright1080x2400", 1080, 2400},
                                           ScreenShape{"Upright720x1280", 720, 1280}),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace lh::test
