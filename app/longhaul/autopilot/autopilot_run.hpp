#pragma once
#include "app/longhaul/headless.hpp"

namespace lh::app {

// `longhaul --autopilot`: the computer plays whole jobs. Headless it runs as fast as the
// machine steps the game; in a window the player watches and takes over with any key, click
// or touch; with --screenshot it writes the last frame. Returns the exit code: 0 when every
// job was done and the game saved, 1 when the autopilot gave up or the save failed.
int RunAutopilot(const RunOptions& options, bool windowed);

}  // namespace lh::app
