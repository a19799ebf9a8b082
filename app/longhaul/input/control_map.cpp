/*
 * Turns key and gamepad state into pointer events on the game's on-screen controls, so the game
 * sees the same presses a finger would make. Apply runs once a frame: it walks the binding table,
 * compares this frame's state with `wasDown_`, and passes changes to Hold or presses to Click,
 * which look the object up by scene path. It then steers in two further ways, by dragging a
 * virtual finger round the wheel and by setting the tilt. `held_` and `wheelFinger_` remember what
 * is pressed between frames, and ReleaseAll must run when mapping stops, or those presses would
 * stay down.
 */
#include "app/longhaul/input/control_map.hpp"

#include "app/longhaul/input/key_bindings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/screen_point.hpp"
#include "engine/ui/toggle.hpp"
#include "game/common/scene_paths.hpp"

namespace lh::app {
namespace {

using K = KeyCode;
constexpr KeyCode kNone = KeyCode::None;

// Rows stand in the order of the Control enum, because BindingOf and the loops index by its value.
// The paths are resolved at run time, and null fills the unused places.
constexpr ControlBinding kTable[] = {
    {Control::Gas, "gas pedal", true, {K::W, K::UpArrow}, {"UI/Controls/Gas", nullptr, nullptr}},
    {Control::Brake,
     "brake pedal",
     true,
     {K::S, K::DownArrow},
     {"UI/Controls/Brake", nullptr, nullptr}},
    {Control::SteerLeft,
     "steer left",
     true,
     {K::A, K::LeftArrow},
     {"UI/Controls/Button/Left", nullptr, nullptr}},
    {Control::SteerRight,
     "steer right",
     true,
     {K::D, K::RightArrow},
     {"UI/Controls/Button/Right", nullptr, nullptr}},
    {Control::Retarder,
     "retarder",
     true,
     {K::Space, kNone},
     {"UI/Controls/Retarder", nullptr, nullptr}},
    {Control::Horn,
     "horn",
     true,
     {K::H, kNone},
     {"UI/Controls/Button/Horn", "UI/Controls/Accelerometer/Horn",
      "UI/Controls/SteeeringWheel/Horn"}},
    {Control::Headlights,
     "headlights",
     false,
     {K::L, kNone},
     {scene_paths::kHeadlightsButton, nullptr, nullptr}},
    {Control::Camera,
     "camera view",
     false,
     {K::C, kNone},
     {scene_paths::kChangeCameraButton, nullptr, nullptr}},
    {Control::Gear,
     "gear forward/reverse",
     false,
     {K::G, kNone},
     {"UI/Controls/Gear", nullptr, nullptr}},
    {Control::GearUp,
     "gear up (manual)",
     false,
     {K::LeftShift, K::RightShift},
     {"UI/Controls/ManualGear/Up", nullptr, nullptr}},
    {Control::GearDown,
     "gear down (manual)",
     false,
     {K::LeftControl, K::RightControl},
     {"UI/Controls/ManualGear/Down", nullptr, nullptr}},
    {Control::Couple,
     "couple the trailer",
     false,
     {K::E, kNone},
     {scene_paths::kConnectTrailer, nullptr, nullptr}},
    {Control::IndicatorLeft,
     "left indicator",
     false,
     {K::Q, kNone},
     {"UI/Controls/Button/SignalLeft", "UI/Controls/Accelerometer/SignalLeft",
      "UI/Controls/SteeeringWheel/SignalLeft"}},
    {Control::IndicatorRight,
     "right indicator",
     false,
     {K::R, kNone},
     {"UI/Controls/Button/SignalRight", "UI/Controls/Accelerometer/SignalRight",
      "UI/Controls/SteeeringWheel/SignalRight"}},
    {Control::CruiseControl,
     "cruise control",
     false,
     {K::V, kNone},
     {"UI/Controls/CC", nullptr, nullptr}},
    {Control::Pause,
     "pause menu",
     false,
     {K::Escape, kNone},
     {scene_paths::kPause, nullptr, nullptr}},
};
// This checks the number of rows, not their order; two swapped rows would still compile and
// BindingOf would return the wrong one.
static_assert(std::size(kTable) == static_cast<size_t>(Control::Count));

// Held now, or pressed since the last frame: a tap shorter than a frame still counts once.
// The player's own keys where rebound, else the table's.
bool KeyHeld(const ControlBinding& b) {
    const auto keys = key_bindings::Keys(b.control);
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) {
        return k != kNone && (Input::GetKey(k) || Input::GetKeyDown(k));
    });
}

// True just in the frame a key goes down. Apply needs it beside the `wasDown_` comparison: with a
// tap in each of two consecutive frames `down` stays true, and the second tap would otherwise be
// missed.
bool KeyPressed(const ControlBinding& b) {
    const auto keys = key_bindings::Keys(b.control);
    return std::any_of(keys.begin(), keys.end(),
                       [](KeyCode k) { return k != kNone && Input::GetKeyDown(k); });
}

// At 60 frames a second this is 6 degrees a frame, so going from the centre to the 270 degree lock
// takes 45 frames.
constexpr float kWheelKeyRate = 360;  // degrees per second a held key turns the wheel
constexpr float kWheelLock = 270;     // the stick's full deflection; the wheel clamps itself

// The first component in object order that is a PointerHandler and asks for drag events; null if
// there is none, which SteerWheel treats as no wheel to turn.
PointerHandler* DragHandlerOn(GameObject& object) {
    for (const auto& c : object.components()) {
        auto* handler = dynamic_cast<PointerHandler*>(c.get());
        if (handler && (handler->pointerEvents() & kPointerDrag)) return handler;
    }
    return nullptr;
}

// Gives each control its own pointer id, for example 2^20 + 5 for Horn, so several can be down at
// once without one's release being taken for another's. Down and up must carry the same id, hence
// the one helper for both.
PointerEventData VirtualPointer(Control control, GameObject* object) {
    PointerEventData e;
    e.pointerId = ControlMapper::kVirtualPointerBase + static_cast<int>(control);
    e.pressed = object;
    e.hovered = object;
    return e;
}

// The selectable that takes a press on this object: a touch button, button or toggle.
Selectable* PressTarget(GameObject& object) {
    // TouchButton comes first because Hold can keep just that kind pressed; the other two get a
    // single click.
    if (auto* touch = object.GetComponent<TouchButton>()) return touch;
    if (auto* button = object.GetComponent<Button>()) return button;
    if (auto* toggle = object.GetComponent<Toggle>()) return toggle;
    return nullptr;
}

}  // namespace

std::span<const ControlBinding> ControlTable() { return kTable; }

// `control` must be a real control: there is no range check, and Control::Count would index one
// past the table.
const ControlBinding& BindingOf(Control control) { return kTable[static_cast<size_t>(control)]; }

GameObject* ControlMapper::FindControl(const ControlBinding& binding) {
    for (const char* path : binding.paths) {
        if (!path) continue;
        // An object without a press target is passed over and the next path is tried, so a
        // non-null result always has something for Hold to press.
        if (GameObject* object = GameObject::Find(path); object && PressTarget(*object)) {
            return object;
        }
    }
    return nullptr;
}

bool ControlMapper::IsHeld(Control control) const {
    return static_cast<bool>(held_[static_cast<size_t>(control)]);
}

void ControlMapper::Hold(Control control, bool wanted) {
    auto& held = held_[static_cast<size_t>(control)];
    // Asking for the state it already has does nothing, which lets ReleaseAll call this for every
    // control.
    if (wanted == static_cast<bool>(held)) return;
    if (!wanted) {
        // `held` is set here, since it differs from `wanted`. The release goes to the remembered
        // target and not to a new lookup, which could find another layout's control or none.
        Selectable* target = held.Get();
        target->OnPointerUp(VirtualPointer(control, &target->gameObject()));
        held = {};
        return;
    }
    GameObject* object = FindControl(BindingOf(control));
    // Apply still records the key as down, so a control that appears later is not pressed until
    // the key is let go and pressed again, or ReleaseAll clears the record.
    if (!object) return;
    Selectable* target = PressTarget(*object);
    if (dynamic_cast<TouchButton*>(target)) {
        target->OnPointerDown(VirtualPointer(control, object));
        held = Ref<Selectable>(target);
    } else {
        Click(control);  // a plain button where a pedal was expected: one click per press
    }
}

void ControlMapper::Click(Control control) {
    GameObject* object = FindControl(BindingOf(control));
    if (!object) return;
    const PointerEventData e = VirtualPointer(control, object);
    // Button is tried before TouchButton here, the reverse of PressTarget, so an object with both
    // gets a plain click.
    if (auto* button = object->GetComponent<Button>()) {
        button->Press();
    } else if (auto* toggle = object->GetComponent<Toggle>()) {
        toggle->OnPointerClick(e);
    } else if (auto* touch = object->GetComponent<TouchButton>()) {
        // A touch button has no click of its own here, so down and up follow at once and nothing
        // is left in `held_`.
        touch->OnPointerDown(e);
        touch->OnPointerUp(e);
    }
}

void ControlMapper::Apply(const GamepadState& pad, bool hasAccelerometer, float dt) {
    const float stick = pad.connected ? pad.leftX : 0.0f;
    for (const ControlBinding& b : kTable) {
        const size_t i = static_cast<size_t>(b.control);
        // Key and pad are merged before the edge test: letting go of one while the other is still
        // down does not release the control.
        bool down = KeyHeld(b) || (pad.connected && pad.buttons[i]);
        if (pad.connected) {
            if (b.control == Control::Gas) down = down || pad.rightTrigger > 0.2f;
            if (b.control == Control::Brake) down = down || pad.leftTrigger > 0.2f;
            if (b.control == Control::SteerLeft) down = down || stick < -0.35f;
            if (b.control == Control::SteerRight) down = down || stick > 0.35f;
        }
        if (b.hold) {
            // Acting on changes alone gives one pointer-down and one pointer-up per hold, however
            // many frames it lasts.
            if (down != wasDown_[i]) Hold(b.control, down);
        } else if ((down && !wasDown_[i]) || KeyPressed(b)) {
            Click(b.control);  // every press counts, also taps in consecutive frames
        }
        wasDown_[i] = down;
    }
    // Keys alone are read here; the stick goes in separately because it sets how far the wheel
    // turns, not just the direction.
    const bool left = KeyHeld(BindingOf(Control::SteerLeft));
    const bool right = KeyHeld(BindingOf(Control::SteerRight));
    SteerWheel(left, right, pad.connected ? stick : 0.0f, dt);

    // Tilt steering: the gamepad's stick, or the steering keys where the device cannot tilt.
    float wanted = 0;
    bool steer = false;
    if (pad.connected) {
        wanted = stick * 0.5f;
        steer = true;
    } else if (!hasAccelerometer) {
        // Both keys together cancel out to 0, and with neither held the tilt eases back to level.
        wanted = (right ? 0.25f : 0.0f) - (left ? 0.25f : 0.0f);
        steer = true;
    }
    if (steer) {
        // At 60 frames a second the tilt moves by at most 0.033 a frame, so a steering key reaches
        // 0.25 in 8 frames. With a real accelerometer and no pad this block is skipped and the
        // device's own reading stands.
        const float rate = 2.0f * dt;  // ease in, as a wrist would
        tilt_ += std::clamp(wanted - tilt_, -rate, rate);
        Input::SetAcceleration(Vector3(tilt_, 0, -1));
    }
}

void ControlMapper::SteerWheel(bool left, bool right, float stick, float dt) {
    GameObject* wheel = GameObject::Find(scene_paths::kSteeringWheel);
    PointerHandler* handler = wheel ? DragHandlerOn(*wheel) : nullptr;
    // Left and right together count as no steering. The 0.05 dead zone keeps a stick resting
    // slightly off centre from holding the wheel.
    const bool wanted = handler && (left != right || std::abs(stick) > 0.05f);
    if (!wanted) {
        LiftWheelFinger();
        return;
    }
    const auto spot = ScreenSpotOf(*wheel);
    if (!spot) return;
    // A finger on the rim, moved round the centre as a hand would turn the wheel.
    const float target =
        std::abs(stick) > 0.05f ? stick * kWheelLock : (right ? kWheelLock : -kWheelLock);
    const float step = kWheelKeyRate * dt;
    // For a wheel of radius 100 the finger runs at 80; for one of radius 20 the floor of 30
    // applies, which keeps the finger clear of the centre, where small moves mean large angles.
    const float radius = std::max(spot->radius * 0.8f, 30.0f);
    PointerEventData e;
    e.pointerId = kVirtualPointerBase + static_cast<int>(Control::Count);
    e.pressed = wheel;
    e.hovered = wheel;
    // The drag has to begin with a press at the top of the wheel, angle 0, before the first
    // OnDrag; later frames continue from the stored angle.
    if (!wheelFinger_) {
        wheelAngle_ = 0;
        e.position = e.pressPosition = spot->centre + Vector2(0, radius);
        handler->OnPointerDown(e);
        handler->OnBeginDrag(e);
        wheelFinger_ = Ref<GameObject>(wheel);
        wheelFingerAt_ = e.position;
    }
    wheelAngle_ += std::clamp(target - wheelAngle_, -step, step);
    const float a = wheelAngle_ * kDegToRad;
    // Sine goes to x and cosine to y, so 0 degrees is the top and +90 the right-hand side:
    // positive angles turn clockwise.
    e.position = spot->centre + Vector2(std::sin(a), std::cos(a)) * radius;
    e.delta = e.position - wheelFingerAt_;
    e.dragging = true;
    wheelFingerAt_ = e.position;
    handler->OnDrag(e);
}

void ControlMapper::LiftWheelFinger() {
    GameObject* wheel = wheelFinger_.Get();
    // Cleared before the handler is looked up, so the finger counts as lifted even if the wheel
    // has gone. With no finger down the method returns early, so SteerWheel may call it in every
    // idle frame.
    wheelFinger_ = {};
    PointerHandler* handler = wheel ? DragHandlerOn(*wheel) : nullptr;
    if (!handler) return;
    PointerEventData e;
    e.pointerId = kVirtualPointerBase + static_cast<int>(Control::Count);
    e.position = wheelFingerAt_;
    e.pressed = wheel;
    handler->OnEndDrag(e);
    handler->OnPointerUp(e);
}

void ControlMapper::ReleaseAll() {
    for (size_t i = 0; i < held_.size(); ++i) Hold(static_cast<Control>(i), false);
    // After this a key that is still down counts as newly pressed at the next Apply.
    wasDown_.fill(false);
    LiftWheelFinger();
}

}  // namespace lh::app
