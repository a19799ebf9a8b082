#include "app/longhaul/autopilot/control_driver.hpp"

#include <algorithm>
#include <cmath>

#include "app/longhaul/input/key_bindings.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "engine/core/game_object.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/cab/steering_wheel.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"

namespace lh::app {
namespace {

constexpr float kStickWheelLock = 270;  // degrees of the touch wheel at full stick
constexpr float kStickTilt = 0.5f;      // tilt at full stick
constexpr float kStandstill = 0.5f;     // km/h under which the gear may change
constexpr int kGearWaitFrames = 30;     // a change takes the clutch's delay and a little
constexpr float kPedalStep = 0.02f;     // dead band of the pedal loop

KeyCode BoundKey(Control control) {
    for (KeyCode key : key_bindings::Keys(control)) {
        if (key != KeyCode::None) return key;
    }
    return KeyCode::None;
}

MobileButtons* TouchControls() { return ComponentAtPath<MobileButtons>(scene_paths::kControls); }

// The game's pedals are on/off buttons whose travel rises while held and falls back when let
// go. An analog wish is held by pressing whenever the pedal has sunk below it: over frames
// the press is pulse-width modulated round the wanted travel, as a foot feathers a pedal.
bool PressPedal(float wanted, float travel) {
    if (wanted <= 0) return false;
    if (wanted >= 1) return true;
    return travel < wanted - kPedalStep * 0.5f;
}

}  // namespace

ControlDriver::ControlDriver(VirtualPlayer& player) : player_(player) {}

float ControlDriver::SteerStick(float steer) const {
    steer = std::clamp(steer, -1.0f, 1.0f);
    const MobileButtons* controls = TouchControls();
    const int mode = controls ? static_cast<int>(controls->controllerType) : MobileButtons::kWheel;
    if (mode == MobileButtons::kWheel) {
        // The stick turns the wheel proportionally up to its lock (narrowed by the sensitivity).
        const auto* wheel = ComponentAtPath<SteeringWheel>(scene_paths::kSteeringWheel);
        const float lock = wheel ? wheel->maximumSteeringAngle : kStickWheelLock;
        return std::clamp(steer * lock / kStickWheelLock, -1.0f, 1.0f);
    }
    if (mode == MobileButtons::kTilt) {
        // The game reads a tilt x as x (|x| 10 + k): solve that for the wanted input.
        const float k = (controls->sensitivity + 0.51f) * 3;
        const float g = std::fabs(steer);
        const float tilt = (-k + std::sqrt(k * k + 40 * g)) / 20;
        return std::clamp(std::copysign(tilt / kStickTilt, steer), -1.0f, 1.0f);
    }
    // Buttons: press the side the steering has to move to, let go when it is there.
    const float now = controls->rightInput - controls->leftInput;
    if (steer > now + 0.03f) return 1;
    if (steer < now - 0.03f) return -1;
    return 0;
}

void ControlDriver::ChangeDirection(bool reverse, const RigView& rig) {
    if (gearWait_ > 0) {
        --gearWait_;
        return;
    }
    if (std::fabs(rig.speedKmh) > kStandstill) return;
    if ((rig.gear == -1) == reverse || rig.gear == 0) return;
    Click(Control::Gear);
    gearWait_ = kGearWaitFrames;
}

void ControlDriver::Drive(const DriveCommand& command, const RigView& rig) {
    for (size_t i = 0; i < padPulse_.size(); ++i) {
        if (padPulse_[i]) pad_.buttons[i] = padPulse_[i] = false;
    }
    pad_.connected = true;
    pad_.leftX = SteerStick(command.steer);

    const bool wrongWay = rig.found && (rig.gear == -1) != command.reverse;
    if (rig.found && wrongWay) ChangeDirection(command.reverse, rig);
    const MobileButtons* controls = TouchControls();
    const float gasTravel = controls ? controls->gasInput : 0;
    const float brakeTravel = controls ? controls->brakeInput : 0;
    // Rolling the wrong way for the wanted gear: brake to a stop first.
    const float gas = wrongWay ? 0.0f : command.gas;
    const float brake = wrongWay ? 1.0f : command.brake;
    pad_.rightTrigger = PressPedal(gas, gasTravel) ? 1.0f : 0.0f;
    pad_.leftTrigger = PressPedal(brake, brakeTravel) ? 1.0f : 0.0f;
    Send();
}

void ControlDriver::Click(Control control) {
    const KeyCode key = BoundKey(control);
    if (key == KeyCode::None) {
        // No key bound: a gamepad button press for one frame.
        const auto i = static_cast<size_t>(control);
        pad_.connected = true;
        pad_.buttons[i] = padPulse_[i] = true;
        Send();
        return;
    }
    player_.KeyDown(key);
    player_.KeyUp(key);
}

void ControlDriver::Hold(Control control, bool down) {
    const auto i = static_cast<size_t>(control);
    if (keyHeld_[i] == down) return;
    keyHeld_[i] = down;
    const KeyCode key = BoundKey(control);
    if (key == KeyCode::None) {
        pad_.connected = true;
        pad_.buttons[i] = down;
        Send();
    } else if (down) {
        player_.KeyDown(key);
    } else {
        player_.KeyUp(key);
    }
}

void ControlDriver::LetGo() {
    for (size_t i = 0; i < keyHeld_.size(); ++i) Hold(static_cast<Control>(i), false);
    pad_ = {};
    padPulse_.fill(false);
    gearWait_ = 0;
    Send();
}

void ControlDriver::Send() { player_.SetGamepad(pad_); }

}  // namespace lh::app
