#pragma once
#include "app/longhaul/headless.hpp"

namespace lh::app {

// Runs the game in a window (or, for a screenshot without a display, in an offscreen one);
// returns the process exit code.
int RunWindowed(const RunOptions& options);

}  // namespace lh::app
