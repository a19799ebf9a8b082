#pragma once
#include <string>

#include "app/longhaul/headless.hpp"

namespace lh::app {

// Exit codes of the longhaul program.
constexpr int kExitPlayed = 0;       // played, and every change was saved
constexpr int kExitNotSaved = 1;     // played, but progress was NOT saved
constexpr int kExitCannotStart = 2;  // bad arguments, or no content to play
constexpr int kExitRefused = 3;      // the saved game is in use or of a newer version
constexpr int kExitGaveUp = 4;       // the autopilot gave up before its jobs were done; saved

// Why the game cannot start with these options, as the line to print; "" when it can.
std::string LaunchProblem(const RunOptions& options);

// The last line of a run: where the game was saved, or plainly that it was not. Returns the
// exit code.
int ReportFinalSave(const std::string& what, const std::string& dataDir);

}  // namespace lh::app
