/*
 * Checks the input script parser and the runner that plays its result, with no window.
 * ParseInputScript gives a list of actions, or nothing and an error text. ScriptRunner takes that
 * list, and its Before is called once a frame with the time step until it returns false. Game
 * values reach the runner through a lookup function, so a test can supply its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/longhaul/play/input_script.hpp"

namespace lh::app {
namespace {

struct BadLine {
    const char* name;
    const char* script;
    const char* error;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

// A script that cannot be played says which line and why, and plays nothing.
TEST_P(InputScriptErrors, NameTheLineAndTheFault) {
    std::string error;
    EXPECT_FALSE(ParseInputScript(GetParam().script, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    ::testing::Values(
        BadLine{"UnknownAction", "wait 1\njump 3\n", "line 2: unknown action \"jump\""},
        BadLine{"UnknownKey", "# keys\nkey Meta\n", "line 2: unknown key \"Meta\""},
        BadLine{"NegativeWait", "wait -1", "line 1: wait SECONDS"},
        BadLine{"NotANumber", "wait nan", "line 1: wait SECONDS"},
        BadLine{"BadCondition", "until speed is fast",
                "line 1: a condition is `shown PATH`, `hidden PATH` or `VALUE OP NUMBER`"},
        BadLine{"DragWithoutTime", "drag 0 0 1 1", "line 1: drag X1 Y1 X2 Y2 SECONDS"},
        BadLine{"TapWithoutPath", "tap", "line 1: tap PATH"}),
    [](const auto& line) { return std::string(line.param.name); });

TEST(InputScript, ReadsEveryActionWithItsArguments) {
    std::string error;
    const auto actions = ParseInputScript(
        "hold W  # gas\nuntil speed >= 40 within 12.5\ntap UI/Tutorial(Clone)/Start/Page1/Close\n"
        "check shown UI/Pause\ndrag 0.25 0.5 0.75 0.5 0.3\nrelease W\nscreenshot a.png\n",
        error);
    ASSERT_TRUE(actions) << error;
    // An ASSERT, since the checks below index up to 6 and would read past the end of a shorter
    // list.
    ASSERT_EQ(actions->size(), 7u);
    using K = ScriptAction::Kind;
    EXPECT_EQ((*actions)[0].kind, K::Hold);
    EXPECT_EQ((*actions)[0].key, KeyCode::W);
    EXPECT_EQ((*actions)[1].value, "speed");
    EXPECT_EQ((*actions)[1].op, ">=");
    EXPECT_EQ((*actions)[1].number, 40);
    EXPECT_FLOAT_EQ((*actions)[1].seconds, 12.5f);
    EXPECT_EQ((*actions)[2].text, "UI/Tutorial(Clone)/Start/Page1/Close");
    EXPECT_EQ((*actions)[3].test, ScriptAction::Test::Shown);
    EXPECT_EQ((*actions)[3].value, "UI/Pause");
    EXPECT_FLOAT_EQ((*actions)[4].x2, 0.75f);
    EXPECT_EQ((*actions)[6].text, "a.png");
}

// Conditions fail the run with what was seen; a wait counts game time frame by frame.
TEST(InputScript, AnUntilThatNeverHoldsFailsWithTheValueSeen) {
    std::string error;
    auto actions = ParseInputScript("wait 0.5\nuntil speed > 10 within 1\n", error);
    ASSERT_TRUE(actions);
    // An unknown name gives nullopt, which keeps a missing value distinct from one that is 0.
    ScriptRunner runner(*actions, [](std::string_view name) -> std::optional<double> {
        if (name == "speed") return 3.0;
        return std::nullopt;
    });
    InputQueue queue;
    int frames = 0;
    while (runner.Before(0.1f, queue)) ++frames;
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.failure(), "line 2: not within 1 s: speed > 10: speed is 3");
    // The wait takes 0.5 s and the until 1 s, so 1.5 s at 0.1 s a frame is 15 frames. The two
    // spare frames allow for rounding in the summed steps and for passing from one action to the
    // next.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17);
}

}  // namespace
}  // namespace lh::app
