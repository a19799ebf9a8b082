#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "app/longhaul/input/control_map.hpp"
#include "app/longhaul/input/rebind_panel.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"

namespace lh::app {

class Session;

// A player without a window: keys, touches and taps go through the same path the window's
// events take (Input, the UI's event system, the control map), one frame at a time. Events
// given between two frames are delivered at the start of the next one, in order, so a key
// tap shorter than a frame still presses its control. Used by --input-script and the tests
// that play the real game.
class VirtualPlayer {
public:
    // The screen the game lays its UI out on (pixels).
    VirtualPlayer(int screenWidth, int screenHeight);
    ~VirtualPlayer();
    VirtualPlayer(const VirtualPlayer&) = delete;
    VirtualPlayer& operator=(const VirtualPlayer&) = delete;

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // A finger, in screen pixels (origin lower left).
    void TouchDown(int finger, const Vector2& position);
    void TouchMove(int finger, const Vector2& position);
    void TouchUp(int finger, const Vector2& position);
    void SetGamepad(const GamepadState& pad) { pad_ = pad; }

    // The centre of a UI object on the screen, by scene path (hidden objects have none).
    static std::optional<Vector2> ScreenCentreOf(std::string_view path);

    // One frame of `dt` seconds: the queued events, the control map, one step of the game.
    void Frame(Session& session, float dt);

    EventSystem& events() { return events_; }
    ControlMapper& mapper() { return mapper_; }

    static constexpr int kFinger = 1;

private:
    struct Event {
        enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp } kind;
        KeyCode key = KeyCode::None;
        int finger = 0;
        Vector2 position{0, 0};
    };
    std::vector<Event> queued_;
    EventSystem events_;
    EventSystem* previous_ = nullptr;
    ControlMapper mapper_;
    RebindPanel rebind_;
    GamepadState pad_;
};

}  // namespace lh::app
