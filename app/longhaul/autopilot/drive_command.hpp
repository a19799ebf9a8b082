#pragma once

namespace lh::app {

// One frame's wish of the autopilot, in a player's terms.
struct DriveCommand {
    float steer = 0;       // -1 full left .. 1 full right (the wheel's lock)
    float gas = 0;         // 0..1
    float brake = 0;       // 0..1
    bool reverse = false;  // wanted direction; the driver changes gear through the controls
};

}  // namespace lh::app
