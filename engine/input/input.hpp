#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace lh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin lower left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// The input of the current frame, as the game reads it. The front-end (or a test) feeds it:
// BeginFrame once at the start of every frame, then the events of that frame. Phases and
// deltas are worked out from the feed: a touch pressed this frame is Began, one that moved
// Moved, one that stayed Stationary, one released Ended (and gone at the next frame).
class Input {
  public:
    // ---- reading ----
    static int touchCount() { return static_cast<int>(touches_.size()); }
    // Touches in the order they began; an index out of range gives a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }
    static bool touchSupported() { return touchSupported_; }

    // The device's acceleration in g: x to the right, y up, z out of the screen.
    static Vector3 acceleration() { return acceleration_; }

    static Vector2 mousePosition() { return mousePosition_; }
    // Buttons 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta() { return scroll_; }

    // "Mouse X", "Mouse Y": the mouse's movement this frame times axisSensitivity;
    // "Mouse ScrollWheel": the wheel's movement this frame / 10 per notch; "Horizontal",
    // "Vertical": arrow keys and A/D, W/S in -1..1. Unknown names read 0 (one error line per
    // name).
    static float GetAxis(std::string_view name);
    static inline float mouseAxisSensitivity = 0.1f;

    // KeyCode::Count and beyond read false.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    // Characters typed this frame (UTF-8); "\b" for a backspace, "\n" for return.
    static const std::string& inputString() { return inputString_; }

    // ---- feeding ----
    // Starts a frame: drops ended touches, marks the rest Stationary with no movement, and
    // clears the per-frame presses, releases, movement and typed text.
    static void BeginFrame();
    // A finger goes down (an id that is already down moves instead).
    static void TouchDown(int fingerId, const Vector2& position);
    static void TouchMove(int fingerId, const Vector2& position);
    // A finger lifts (Ended) or the system takes it away (Canceled). Unknown ids are ignored.
    static void TouchUp(int fingerId, const Vector2& position, bool canceled = false);
    static void SetAcceleration(const Vector3& a) { acceleration_ = a; }
    static void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    static void MouseMove(const Vector2& position);
    static void MouseButtonDown(int button);
    static void MouseButtonUp(int button);
    static void MouseScroll(const Vector2& notches);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void TypeText(std::string_view utf8);
    // Everything released and zeroed (tests, focus lost); unknown axis names warn again.
    static void Reset();

  private:
    static constexpr int kButtons = 3;
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);

    static inline std::vector<Touch> touches_;
    static inline bool touchSupported_ = true;
    static inline Vector3 acceleration_{0, 0, -1};
    static inline Vector2 mousePosition_{0, 0};
    static inline Vector2 mouseDelta_{0, 0};
    static inline Vector2 scroll_{0, 0};
    static inline std::array<bool, kButtons> buttons_{};
    static inline std::array<bool, kButtons> buttonsDown_{};
    static inline std::array<bool, kButtons> buttonsUp_{};
    static inline std::array<bool, kKeys> keys_{};
    static inline std::array<bool, kKeys> keysDown_{};
    static inline std::array<bool, kKeys> keysUp_{};
    static inline std::string inputString_;
    static inline std::vector<std::string> warnedAxes_;
};

}  // namespace lh
