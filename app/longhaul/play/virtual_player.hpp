#pragma once
#include <optional>
#include <string_view>

#include "app/longhaul/input/control_map.hpp"
#include "app/longhaul/input/rebind_panel.hpp"
#include "app/longhaul/play/input_queue.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/event_system.hpp"

namespace lh::app {

class Session;

// A player without a window: keys, touches and taps go through the same path the window's
// events take (Input, the UI's event system, the control map), one frame at a time. Used by
// --input-script when headless and by the tests that play the real game.
class VirtualPlayer {
  public:
    // The screen the game lays its UI out on (pixels).
    VirtualPlayer(int screenWidth, int screenHeight);
    ~VirtualPlayer();
    VirtualPlayer(const VirtualPlayer&) = delete;
    VirtualPlayer& operator=(const VirtualPlayer&) = delete;

    void KeyDown(KeyCode key) { queue_.KeyDown(key); }
    void KeyUp(KeyCode key) { queue_.KeyUp(key); }
    void TouchDown(int finger, const Vector2& at) { queue_.TouchDown(finger, at); }
    void TouchMove(int finger, const Vector2& at) { queue_.TouchMove(finger, at); }
    void TouchUp(int finger, const Vector2& at) { queue_.TouchUp(finger, at); }
    void SetGamepad(const GamepadState& pad) { pad_ = pad; }
    InputQueue& queue() { return queue_; }

    // The centre of a shown UI object on the screen, by scene path.
    static std::optional<Vector2> ScreenCentreOf(std::string_view path);

    // One frame of `dt` seconds: the queued events, the control map, one step of the game.
    void Frame(Session& session, float dt);

    EventSystem& events() { return events_; }
    ControlMapper& mapper() { return mapper_; }

    static constexpr int kFinger = 1;

  private:
    InputQueue queue_;
    EventSystem events_;
    EventSystem* previous_ = nullptr;
    ControlMapper mapper_;
    RebindPanel rebind_;
    GamepadState pad_;
    int width_, height_;
    int seenResolutionChanges_ = 0;
};

}  // namespace lh::app
