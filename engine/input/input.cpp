/*
 * Collects device events into state that game code can poll during a frame. The event methods,
 * such as TouchDown and KeyDown, update what is held and record presses, releases and movement,
 * which the Get methods then read. BeginFrame drops finished touches and clears that per-frame
 * record but keeps held keys and buttons. It therefore has to run before a frame's events are fed
 * in; run after them, it would wipe them before anyone could read them.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"

namespace lh {
namespace {

// Finished touches stay listed until the next BeginFrame, so one finger id can appear twice; the
// event methods match only the live entry.
bool Live(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Guards the array index in the button methods.
bool ValidButton(int button) { return button >= 0 && button < 3; }

}  // namespace

Touch Input::GetTouch(int index) {
    // A bad index gives a default Touch instead of reading out of bounds.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && buttons_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && buttonsDown_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && buttonsUp_[static_cast<size_t>(button)];
}

bool Input::GetKey(KeyCode key) { return key < KeyCode::Count && keys_[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) {
    return key < KeyCode::Count && keysDown_[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key < KeyCode::Count && keysUp_[static_cast<size_t>(key)];
}

bool Input::anyKey() {
    // Looks at held state, not at this frame's presses, so it stays true for as long as something
    // is down.
    return std::any_of(keys_.begin() + 1, keys_.end(), [](bool b) { return b; }) ||
           std::any_of(buttons_.begin(), buttons_.end(), [](bool b) { return b; });
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return mouseDelta_.x * mouseAxisSensitivity;
    if (name == "Mouse Y") return mouseDelta_.y * mouseAxisSensitivity;
    if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
    auto key = [](KeyCode k) { return keys_[static_cast<size_t>(k)] ? 1.0f : 0.0f; };
    if (name == "Horizontal") {
        // Opposite keys cancel to 0, and the clamp keeps two keys of one direction, such as D and
        // RightArrow, at 1 instead of 2.
        return std::clamp(
            key(KeyCode::RightArrow) + key(KeyCode::D) - key(KeyCode::LeftArrow) - key(KeyCode::A),
            -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        return std::clamp(
            key(KeyCode::UpArrow) + key(KeyCode::W) - key(KeyCode::DownArrow) - key(KeyCode::S),
            -1.0f, 1.0f);
    }
    // Axes tend to be polled every frame, so an unknown name is logged once and remembered until
    // Reset.
    if (std::find(warnedAxes_.begin(), warnedAxes_.end(), name) == warnedAxes_.end()) {
        warnedAxes_.emplace_back(name);
        Log::Error("Input: no axis \"" + std::string(name) + "\"");
    }
    return 0;
}

void Input::BeginFrame() {
    // Dropping finished touches first leaves only live ones, so the loop below can mark all of
    // them Stationary without reviving an ended touch.
    std::erase_if(touches_, [](const Touch& t) { return !Live(t); });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    mouseDelta_ = {0, 0};
    scroll_ = {0, 0};
    inputString_.clear();
}

void Input::TouchDown(int fingerId, const Vector2& position) {
    for (const auto& t : touches_) {
        // A second press of a finger that is still down is taken as a move, which keeps one live
        // entry per finger.
        if (t.fingerId == fingerId && Live(t)) {
            TouchMove(fingerId, position);
            return;
        }
    }
    // A finger lifted earlier this frame keeps its Ended entry; the new press comes after it.
    touches_.push_back({fingerId, position, {0, 0}, TouchPhase::Began});
}

void Input::TouchMove(int fingerId, const Vector2& position) {
    for (auto& t : touches_) {
        if (t.fingerId != fingerId || !Live(t)) continue;
        if (position == t.position) return;
        // Several moves in a frame add up: from x = 0 to 3 and then to 5 leaves a delta of 5.
        t.deltaPosition += position - t.position;
        t.position = position;
        // Began outlasts moves in the same frame, so that readers still see the press.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        return;
    }
}

void Input::TouchUp(int fingerId, const Vector2& position, bool canceled) {
    for (auto& t : touches_) {
        if (t.fingerId != fingerId || !Live(t)) continue;
        // The lift may come at a new position, so its last stretch of movement is counted too.
        t.deltaPosition += position - t.position;
        t.position = position;
        t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        return;
    }
}

void Input::MouseMove(const Vector2& position) {
    // Added up rather than assigned, because several moves can arrive between two BeginFrame
    // calls.
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
}

void Input::MouseButtonDown(int button) {
    if (!ValidButton(button)) return;
    const auto b = static_cast<size_t>(button);
    // Tested before the held flag is set, so a repeated down event is no new press. A press and
    // release within one frame leaves both edges set and the button not held.
    if (!buttons_[b]) buttonsDown_[b] = true;
    buttons_[b] = true;
}

void Input::MouseButtonUp(int button) {
    if (!ValidButton(button)) return;
    const auto b = static_cast<size_t>(button);
    if (buttons_[b]) buttonsUp_[b] = true;
    buttons_[b] = false;
}

void Input::MouseScroll(const Vector2& notches) { scroll_ += notches; }

void Input::KeyDown(KeyCode key) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    const auto k = static_cast<size_t>(key);
    // Key repeats from the system arrive as further down events and must not count as new presses.
    if (!keys_[k]) keysDown_[k] = true;
    keys_[k] = true;
}

void Input::KeyUp(KeyCode key) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    const auto k = static_cast<size_t>(key);
    if (keys_[k]) keysUp_[k] = true;
    keys_[k] = false;
}

// Text from several events in one frame is joined in order of arrival.
void Input::TypeText(std::string_view utf8) { inputString_.append(utf8); }

void Input::Reset() {
    touches_.clear();
    touchSupported_ = true;
    acceleration_ = {0, 0, -1};
    mousePosition_ = mouseDelta_ = scroll_ = {0, 0};
    buttons_.fill(false);
    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    keys_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    inputString_.clear();
    // Forgetting the names lets each unknown axis be logged once more.
    warnedAxes_.clear();
    mouseAxisSensitivity = 0.1f;
}

}  // namespace lh
