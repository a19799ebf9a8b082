#pragma once
#include <array>

#include "app/longhaul/autopilot/drive_command.hpp"
#include "app/longhaul/autopilot/rig_view.hpp"
#include "app/longhaul/input/control_map.hpp"

namespace lh::app {

class VirtualPlayer;

// Turns the autopilot's commands into the player's own controls, through a VirtualPlayer: a
// gamepad's stick and triggers for steering and pedals, the Gear control to change direction
// when stopped, and key presses (the player's bound keys) for the rest. Nothing reaches into
// the truck: what the controls do with the input is the game's own business.
class ControlDriver {
  public:
    explicit ControlDriver(VirtualPlayer& player);
    ControlDriver(const ControlDriver&) = delete;
    ControlDriver& operator=(const ControlDriver&) = delete;

    void Drive(const DriveCommand& command, const RigView& rig);  // call once a frame
    void Click(Control control);  // couple, indicators, cruise control, camera, ...
    void Hold(Control control, bool down);
    void LetGo();  // hand everything back: no finger, no stick, no keys

  private:
    float SteerStick(float steer) const;
    void ChangeDirection(bool reverse, const RigView& rig);
    void Send();

    VirtualPlayer& player_;
    GamepadState pad_;
    std::array<bool, static_cast<size_t>(Control::Count)> keyHeld_{};
    std::array<bool, static_cast<size_t>(Control::Count)> padPulse_{};
    int gearWait_ = 0;  // frames left for a gear change to show
};

}  // namespace lh::app
