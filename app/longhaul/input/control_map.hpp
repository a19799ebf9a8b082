#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/ref.hpp"
#include "engine/input/input.hpp"

namespace lh {
class GameObject;
class Selectable;
}  // namespace lh

namespace lh::app {

// The game's on-screen controls that the keyboard and a gamepad can work.
enum class Control : uint8_t {
    Gas,
    Brake,
    SteerLeft,
    SteerRight,
    Retarder,
    Horn,
    Headlights,
    Camera,
    Gear,
    GearUp,
    GearDown,
    Couple,
    IndicatorLeft,
    IndicatorRight,
    CruiseControl,
    Pause,
    Count
};

// One row of the mapping: the keys and the scene paths of the on-screen control they press.
// The first path that leads to an active control is used, so one row covers the three
// control layouts (buttons, tilt, wheel).
struct ControlBinding {
    Control control;
    const char* label;
    bool hold;  // held while the key is (pedals, horn); else one click per key press
    std::array<KeyCode, 2> keys;
    std::array<const char*, 3> paths;
};

std::span<const ControlBinding> ControlTable();
const ControlBinding& BindingOf(Control control);

// A gamepad's state this frame, read by the SDL side (tests fill it by hand).
struct GamepadState {
    bool connected = false;
    float leftX = 0;                                                  // -1 left .. 1 right
    float leftTrigger = 0, rightTrigger = 0;                          // 0..1
    std::array<bool, static_cast<size_t>(Control::Count)> buttons{};  // by control
};

// Presses the game's own controls for keys and gamepad: a held control gets the pointer-down
// and pointer-up a finger would give it, a click control the click of its button. Controls
// that are not in the scene (or hidden) are left alone. Steering falls back to tilt, which
// is what the game reads in tilt mode; a gamepad always steers that way too, over the
// device's own tilt.
class ControlMapper {
  public:
    // Once a frame, after Input was fed and before the loop steps.
    void Apply(const GamepadState& pad, bool hasAccelerometer, float dt);
    // Lets go of every held control (focus lost, scene change).
    void ReleaseAll();
    bool IsHeld(Control control) const;

    // The pointer ids the mapper presses with, beyond any real touch or the mouse.
    static constexpr int kVirtualPointerBase = 1 << 20;

  private:
    void Hold(Control control, bool wanted);
    void Click(Control control);
    static GameObject* FindControl(const ControlBinding& binding);
    // Keys and the stick turn the touch steering wheel, where it is shown, as a finger would.
    void SteerWheel(bool left, bool right, float stick, float dt);
    void LiftWheelFinger();

    std::array<Ref<Selectable>, static_cast<size_t>(Control::Count)> held_{};
    std::array<bool, static_cast<size_t>(Control::Count)> wasDown_{};
    float tilt_ = 0;
    Ref<GameObject> wheelFinger_;  // the wheel the virtual finger holds
    Vector2 wheelFingerAt_{0, 0};
    float wheelAngle_ = 0;  // where the finger is round the wheel, degrees, + right
};

}  // namespace lh::app
