#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/longhaul/play/input_queue.hpp"

namespace lh::app {

// A timed list of what a player does, one action a line ('#' starts a comment):
//
//   wait SECONDS                 let game time pass
//   key NAME                     tap a key (W, A, Space, Escape, LeftShift, UpArrow, ...)
//   hold NAME / release NAME     press a key down / let it go
//   tap PATH                     a finger tap at the centre of a shown UI object
//   touch X Y / move X Y / lift  a finger at screen fractions (0..1, origin lower left)
//   drag X1 Y1 X2 Y2 SECONDS     a finger drag between screen fractions
//   until CONDITION [within S]   wait until it holds (60 s unless given); failing stops the run
//   check CONDITION              it must hold now
//   screenshot FILE              write the picture (windowed and --screenshot runs only)
//
// CONDITION is `shown PATH`, `hidden PATH`, or `VALUE OP NUMBER` with OP one of < <= > >= ==
// != and VALUE a name the game reports (speed, gear, fuel, condition, money, level, ...).
struct ScriptAction {
    enum class Kind {
        Wait,
        Key,
        Hold,
        Release,
        Tap,
        Touch,
        Move,
        Lift,
        Drag,
        Until,
        Check,
        Screenshot
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string text;  // key name, path, file or the condition as written
    KeyCode key = KeyCode::None;
    float seconds = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Conditions.
    enum class Test { Shown, Hidden, Compare } test = Test::Compare;
    std::string value;
    std::string op;
    double number = 0;
};

// Parses a script; on a bad line returns nothing and says which in `error`.
std::optional<std::vector<ScriptAction>> ParseInputScript(std::string_view text,
                                                          std::string& error);
KeyCode KeyFromName(std::string_view name);

// Plays a parsed script a frame at a time.
class ScriptRunner {
  public:
    using ValueOf = std::function<std::optional<double>(std::string_view)>;

    ScriptRunner(std::vector<ScriptAction> actions, ValueOf values);

    // Before a frame of `dt` seconds: gives the frame's events to `input`. Returns false once
    // the script has ended (finished or failed).
    bool Before(float dt, InputQueue& input);
    // A screenshot the script asks for now (taken after the frame is drawn).
    std::optional<std::string> TakeScreenshotRequest();

    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    bool finished() const { return next_ >= actions_.size(); }

  private:
    bool Holds(const ScriptAction& a, std::string& why) const;
    void Fail(const ScriptAction& a, const std::string& why);

    std::vector<ScriptAction> actions_;
    ValueOf values_;
    size_t next_ = 0;
    float elapsed_ = 0;  // in the current action
    bool started_ = false;
    bool failed_ = false;
    std::string failure_;
    std::optional<std::string> screenshot_;
    Vector2 lastTap_{0, 0};  // where the script's finger last was
};

}  // namespace lh::app
