/*
 * Turns a text of timed actions into a list and plays it against the running game.
 * ParseInputScript checks the lines up front, so a typing mistake shows before anything is played.
 * ScriptRunner::Before is meant to run once a frame with that frame's dt; it queues keys and
 * touches in the InputQueue and moves on through the list until an action needs more time. What an
 * unfinished action must remember between frames is held in started_, elapsed_ and lastTap_. The
 * first failed tap, until or check ends the script and leaves its line number and reason.
 */
#include "app/longhaul/play/input_script.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/screen_point.hpp"

namespace lh::app {
namespace {

// One finger serves taps, drags and touch, move, lift, so a script plays a single finger at a
// time.
constexpr int kScriptFinger = 2;
constexpr float kDefaultWithin = 60;

struct KeyName {
    std::string_view name;
    KeyCode key;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be a finite number: "2.5" passes, while "2s" leaves a rest unread, and "inf"
// or "nan" are read but turned down by isfinite.
bool ParseNumber(std::string_view s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    while (true) {
        s = Trim(s);
        if (s.empty()) break;
        const size_t end = s.find_first_of(" \t");
        words.push_back(s.substr(0, end));
        if (end == std::string_view::npos) break;
        s.remove_prefix(end);
    }
    return words;
}

// Positions in a script are fractions of the screen, so they hold at any size: 0.5 0.25 on 1280 x
// 720 is pixel 640, 180.
Vector2 ScreenAt(float fx, float fy) {
    return {fx * static_cast<float>(Screen::width()), fy * static_cast<float>(Screen::height())};
}

// `shown PATH`, `hidden PATH` or `VALUE OP NUMBER`; the rest after "within" is cut off first.
bool ParseCondition(std::string_view text, ScriptAction& a, std::string& error) {
    a.text = std::string(text);
    if (text.starts_with("shown ") || text.starts_with("hidden ")) {
        const bool shown = text.starts_with("shown ");
        a.test = shown ? ScriptAction::Test::Shown : ScriptAction::Test::Hidden;
        a.value = std::string(Trim(text.substr(shown ? 6 : 7)));
        if (a.value.empty()) error = "a scene path is missing";
        return error.empty();
    }
    const auto words = Words(text);
    static constexpr std::string_view kOps[] = {"<", "<=", ">", ">=", "==", "!="};
    bool known = false;
    if (words.size() == 3) {
        for (std::string_view op : kOps) known = known || words[1] == op;
    }
    // known can be true only with exactly three words, so words[2] is read only when it exists.
    if (!known || !ParseNumber(words[2], a.number)) {
        error = "a condition is `shown PATH`, `hidden PATH` or `VALUE OP NUMBER`";
        return false;
    }
    a.test = ScriptAction::Test::Compare;
    a.value = std::string(words[0]);
    a.op = std::string(words[1]);
    return true;
}

bool ParseFloats(const std::vector<std::string_view>& words, size_t count, float* out) {
    if (words.size() != count + 1) return false;
    for (size_t i = 0; i < count; ++i) {
        double v = 0;
        if (!ParseNumber(words[i + 1], v)) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    static constexpr KeyName kNames[] = {{"Space", KeyCode::Space},
                                         {"Return", KeyCode::Return},
                                         {"Escape", KeyCode::Escape},
                                         {"Backspace", KeyCode::Backspace},
                                         {"Tab", KeyCode::Tab},
                                         {"LeftShift", KeyCode::LeftShift},
                                         {"RightShift", KeyCode::RightShift},
                                         {"LeftControl", KeyCode::LeftControl},
                                         {"RightControl", KeyCode::RightControl},
                                         {"UpArrow", KeyCode::UpArrow},
                                         {"DownArrow", KeyCode::DownArrow},
                                         {"LeftArrow", KeyCode::LeftArrow},
                                         {"RightArrow", KeyCode::RightArrow}};
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Counts on KeyCode listing A to Z without gaps: "C" is A + 2. The digits from Alpha0 and
        // the keys from F1 need the same.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    // A lone "F" was already returned as the letter. "F5" becomes F1 + 4; "F13" and "F5x" fall
    // through to the table, match nothing and give None.
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
        }
    }
    for (const KeyName& k : kNames) {
        if (k.name == name) return k.key;
    }
    return KeyCode::None;
}

// One bad line rejects the whole script: nullopt comes back and `error` names the line. A text of
// blank lines and comments gives an empty list, which is no error.
std::optional<std::vector<ScriptAction>> ParseInputScript(std::string_view text,
                                                          std::string& error) {
    std::vector<ScriptAction> actions;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // Cuts at the first # wherever it stands, so a path or file name cannot contain one.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty()) continue;
        const auto words = Words(line);
        const std::string_view verb = words[0];
        // Taken from the line and not from words, so a path with spaces stays in one piece.
        const std::string_view rest = Trim(line.substr(verb.size()));
        ScriptAction a;
        a.line = lineNumber;
        std::string why;
        using K = ScriptAction::Kind;
        if (verb == "wait") {
            a.kind = K::Wait;
            double s = 0;
            if (words.size() != 2 || !ParseNumber(words[1], s) || s < 0) why = "wait SECONDS";
            a.seconds = static_cast<float>(s);
        } else if (verb == "key" || verb == "hold" || verb == "release") {
            a.kind = verb == "key" ? K::Key : verb == "hold" ? K::Hold : K::Release;
            a.text = std::string(rest);
            a.key = KeyFromName(rest);
            if (words.size() != 2 || a.key == KeyCode::None) why = "unknown key \"" + a.text + "\"";
        } else if (verb == "tap") {
            a.kind = K::Tap;
            a.text = std::string(rest);
            if (rest.empty()) why = "tap PATH";
        } else if (verb == "touch" || verb == "move") {
            a.kind = verb == "touch" ? K::Touch : K::Move;
            float xy[2];
            if (!ParseFloats(words, 2, xy)) why = std::string(verb) + " X Y";
            a.x1 = xy[0];
            a.y1 = xy[1];
        } else if (verb == "lift") {
            a.kind = K::Lift;
            if (words.size() != 1) why = "lift takes nothing";
        } else if (verb == "drag") {
            a.kind = K::Drag;
            float v[5];
            if (!ParseFloats(words, 5, v) || v[4] <= 0) why = "drag X1 Y1 X2 Y2 SECONDS";
            a.x1 = v[0], a.y1 = v[1], a.x2 = v[2], a.y2 = v[3], a.seconds = v[4];
        } else if (verb == "until" || verb == "check") {
            a.kind = verb == "until" ? K::Until : K::Check;
            std::string_view condition = rest;
            a.seconds = kDefaultWithin;
            // The last " within " is the one that counts, and only for until: `until speed > 20
            // within 5` tests `speed > 20` for up to 5 seconds. The 8 below skips the length of "
            // within ".
            if (const size_t w = condition.rfind(" within ");
                a.kind == K::Until && w != std::string_view::npos) {
                double s = 0;
                if (!ParseNumber(Trim(condition.substr(w + 8)), s) || s < 0) why = "within SECONDS";
                a.seconds = static_cast<float>(s);
                condition = Trim(condition.substr(0, w));
            }
            if (why.empty()) ParseCondition(condition, a, why);
        } else if (verb == "screenshot") {
            a.kind = K::Screenshot;
            a.text = std::string(rest);
            if (rest.empty()) why = "screenshot FILE";
        } else {
            why = "unknown action \"" + std::string(verb) + "\"";
        }
        if (!why.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        actions.push_back(std::move(a));
    }
    return actions;
}

ScriptRunner::ScriptRunner(std::vector<ScriptAction> actions, ValueOf values)
    : actions_(std::move(actions)), values_(std::move(values)) {}

std::optional<std::string> ScriptRunner::TakeScreenshotRequest() {
    std::optional<std::string> r = std::move(screenshot_);
    screenshot_.reset();
    return r;
}

// Moving next_ past the end makes later Before calls do nothing, so the first failure is the one
// that stays.
void ScriptRunner::Fail(const ScriptAction& a, const std::string& why) {
    failed_ = true;
    failure_ = "line " + std::to_string(a.line) + ": " + why;
    next_ = actions_.size();
}

// Sets why whether or not the condition holds, since until keeps asking and reports the last state
// seen.
bool ScriptRunner::Holds(const ScriptAction& a, std::string& why) const {
    using T = ScriptAction::Test;
    if (a.test == T::Shown || a.test == T::Hidden) {
        const bool shown = GameObject::Find(a.value) != nullptr;
        why = a.text + ": " + (shown ? "shown" : "not shown");
        return shown == (a.test == T::Shown);
    }
    // A value nobody reports fails every comparison, != included, so a misspelt name cannot pass.
    const std::optional<double> v = values_ ? values_(a.value) : std::nullopt;
    if (!v) {
        why = "the game reports no value \"" + a.value + "\"";
        return false;
    }
    std::ostringstream s;
    s << a.text << ": " << a.value << " is " << *v;
    why = s.str();
    const double n = a.number;
    if (a.op == "<") return *v < n;
    if (a.op == "<=") return *v <= n;
    if (a.op == ">") return *v > n;
    if (a.op == ">=") return *v >= n;
    if (a.op == "==") return *v == n;
    return *v != n;
}

// True means the frame's share is done and the script wants another call; false means the list is
// finished or an action failed. After a key, tap or screenshot it is true even for the last
// action, and the next call gives false.
bool ScriptRunner::Before(float dt, InputQueue& input) {
    using K = ScriptAction::Kind;
    // Instant actions run back to back; one that takes time ends the frame's work.
    while (next_ < actions_.size()) {
        const ScriptAction& a = actions_[next_];
        const bool first = !started_;
        started_ = true;
        bool done = true;
        switch (a.kind) {
            case K::Wait:
                // The first call adds nothing, since its dt passed before the action began. `wait
                // 0.5` at 0.25 s a frame sees 0, 0.25, 0.5 and ends on the third call; the small
                // margin absorbs rounding in the sum.
                elapsed_ += first ? 0 : dt;
                done = elapsed_ + 1e-6f >= a.seconds;
                break;
            case K::Key:
                input.KeyDown(a.key);
                input.KeyUp(a.key);
                break;
            case K::Hold:
                input.KeyDown(a.key);
                break;
            case K::Release:
                input.KeyUp(a.key);
                break;
            case K::Tap: {
                // Down this frame, up the next, as a finger does.
                GameObject* target = GameObject::Find(a.text);
                const auto spot = target ? ScreenSpotOf(*target) : std::nullopt;
                if (first) {
                    if (!spot) {
                        Fail(a, "nothing shown at \"" + a.text + "\" to tap");
                        return false;
                    }
                    input.TouchDown(kScriptFinger, spot->centre);
                    lastTap_ = spot->centre;
                    done = false;
                } else {
                    // Where the object is now: the screen may have changed size between.
                    if (spot) lastTap_ = spot->centre;
                    // If the object has gone since the press, the finger lifts where it went down.
                    input.TouchUp(kScriptFinger, lastTap_);
                }
                break;
            }
            // Touch, move and lift take no time, so written back to back they all land in one
            // frame; a wait between them spreads them out.
            case K::Touch:
                input.TouchDown(kScriptFinger, ScreenAt(a.x1, a.y1));
                break;
            case K::Move:
                input.TouchMove(kScriptFinger, ScreenAt(a.x1, a.y1));
                break;
            case K::Lift:
                // A lift has no position of its own and uses that of the last touch, move or tap.
                input.TouchUp(kScriptFinger, lastTap_);
                break;
            case K::Drag: {
                if (first) {
                    input.TouchDown(kScriptFinger, ScreenAt(a.x1, a.y1));
                    done = false;
                    break;
                }
                elapsed_ += dt;
                // elapsed_ can overshoot, so t stops at 1 and the last move lands on the end
                // point: 0.5 s at 0.2 s a frame gives 0.4, 0.8, 1. The parser refuses a drag of 0
                // seconds, which would leave nothing to divide by.
                const float t = std::min(1.0f, elapsed_ / a.seconds);
                const Vector2 at = ScreenAt(a.x1 + (a.x2 - a.x1) * t, a.y1 + (a.y2 - a.y1) * t);
                input.TouchMove(kScriptFinger, at);
                if (t >= 1) input.TouchUp(kScriptFinger, at);
                done = t >= 1;
                break;
            }
            case K::Until: {
                std::string why;
                // Tested before the clock, so a condition that comes true on the very frame the
                // time runs out still passes.
                if (Holds(a, why)) break;
                elapsed_ += first ? 0 : dt;
                if (elapsed_ > a.seconds) {
                    Fail(a, "not within " + std::to_string(static_cast<int>(a.seconds)) +
                                " s: " + why);
                    return false;
                }
                done = false;
                break;
            }
            case K::Check: {
                std::string why;
                if (!Holds(a, why)) {
                    Fail(a, "check failed: " + why);
                    return false;
                }
                break;
            }
            case K::Screenshot:
                screenshot_ = a.text;
                break;
        }
        if (a.kind == K::Touch || a.kind == K::Move) lastTap_ = ScreenAt(a.x1, a.y1);
        // started_ and elapsed_ stay set here, so the next frame resumes this same action.
        if (!done) return true;
        ++next_;
        elapsed_ = 0;
        started_ = false;
        // A screenshot or a key tap is taken with the frame that follows it.
        if (a.kind == K::Screenshot || a.kind == K::Key || a.kind == K::Tap) return true;
    }
    return false;
}

}  // namespace lh::app
