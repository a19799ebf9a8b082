#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace lh {
class EventSystem;
}

namespace lh::app {

// Key and finger events given between two frames, delivered at the start of the next one in
// order, as the window's own events are: to Input and to the UI's event system.
class InputQueue {
  public:
    InputQueue() { events_.reserve(16); }

    void KeyDown(KeyCode key) { events_.push_back({Kind::KeyDown, key}); }
    void KeyUp(KeyCode key) { events_.push_back({Kind::KeyUp, key}); }
    // Fingers in screen pixels (origin lower left).
    void TouchDown(int finger, const Vector2& at) {
        events_.push_back({Kind::TouchDown, {}, finger, at});
    }
    void TouchMove(int finger, const Vector2& at) {
        events_.push_back({Kind::TouchMove, {}, finger, at});
    }
    void TouchUp(int finger, const Vector2& at) {
        events_.push_back({Kind::TouchUp, {}, finger, at});
    }

    // After Input::BeginFrame.
    void Deliver(EventSystem& ui);

  private:
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp };
    struct Event {
        Kind kind;
        KeyCode key = KeyCode::None;
        int finger = 0;
        Vector2 at{0, 0};
    };
    std::vector<Event> events_;
};

}  // namespace lh::app
