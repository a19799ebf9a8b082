/*
 * Drives the static Input class by hand, feeding raw touch, mouse, key, tilt and text events and
 * reading back the state a game would poll. BeginFrame opens a frame: it clears what belongs to
 * the last one, such as deltas, press and release edges and typed text, while held buttons, held
 * keys and the tilt carry over. Events fed after it show at once in the getters, so the order of
 * BeginFrame, event and check is what each test is about.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace lh {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // Input is static and outlives each test, so it is reset on both sides: held keys or live
    // touches from one test would otherwise show up in the next.
    InputTest() { Input::Reset(); }
    ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltasPerFrame) {
    Input::BeginFrame();
    Input::TouchDown(3, {100, 100});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    Input::BeginFrame();
    Input::TouchMove(3, {110, 100});
    Input::TouchMove(3, {120, 95});  // two moves in one frame add up
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from where the frame began, (100, 100) to (120, 95), not from the last move, which
    // alone would give (10, -5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -5));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 95));

    Input::BeginFrame();
    Input::TouchMove(3, {120, 95});  // not moving is not a move
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::BeginFrame();
    // The lift carries a position too, so the last bit of travel counts: 120 to 125 gives a delta
    // of 5 in x.
    Input::TouchUp(3, {125, 95});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));

    // An ended touch stays readable for the rest of its frame and is dropped by the next
    // BeginFrame.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, TwoFingersKeepTheirOwnStateAndCancelEnds) {
    Input::BeginFrame();
    Input::TouchDown(0, {0, 0});
    Input::TouchDown(1, {50, 50});
    Input::BeginFrame();
    Input::TouchMove(1, {60, 50});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The third argument makes this a cancel, not a normal lift.
    Input::TouchUp(0, {0, 0}, true);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::TouchUp(7, {0, 0});  // unknown finger: ignored
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes an index, not a finger id: with finger 0 gone, finger 1 moves down to index
    // 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, AFingerLiftedAndPressedAgainInOneFrameShowsBoth) {
    Input::BeginFrame();
    Input::TouchDown(0, {0, 0});
    Input::BeginFrame();
    Input::TouchUp(0, {0, 0});
    // The ended touch still holds index 0, so the new press with the same finger id gets an entry
    // of its own after it.
    Input::TouchDown(0, {300, 0});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::TouchMove(0, {310, 0});  // moves the live one
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(310, 0));
}

TEST_F(InputTest, MouseButtonsAxesAndKeys) {
    Input::BeginFrame();
    // Placed in a frame of its own, so that the next frame's delta starts from (100, 100).
    Input::MouseMove({100, 100});
    Input::BeginFrame();
    Input::MouseMove({130, 80});
    Input::MouseButtonDown(0);
    Input::MouseScroll({0, 2});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Mouse axes are a tenth of the raw delta: x moved 30 and reads 3, y moved -20 and reads -2,
    // and a scroll of 2 reads 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    Input::MouseButtonUp(0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(5));

    Input::KeyDown(KeyCode::LeftArrow);
    Input::KeyDown(KeyCode::LeftArrow);  // repeats are not new presses
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::anyKey());
    Input::KeyUp(KeyCode::LeftArrow);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST_F(InputTest, UnknownAxisReadsZeroWithOneErrorLine) {
    std::vector<std::string> errors;
    // The sink captures the local vector by reference, so the old one must be put back before the
    // test returns.
    auto old = Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0);
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0);
    Log::SetSink(old);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(InputTest, AccelerationAndTypedTextAreFedThrough) {
    Input::SetAcceleration({0.3f, -0.9f, -0.1f});
    EXPECT_EQ(Input::acceleration().x, 0.3f);
    Input::TypeText("Gu");
    Input::TypeText("est");
    EXPECT_EQ(Input::inputString(), "Guest");
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::acceleration().x, 0.3f);  // the tilt stays until changed
}

}  // namespace
}  // namespace lh
