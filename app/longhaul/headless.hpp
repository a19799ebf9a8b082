#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lh {
class ComponentRegistry;
}

namespace lh::app {

struct RunOptions {
    bool headless = false;
    int64_t frames = 0;
    float frameSeconds = 1.0f / 60.0f;
    std::optional<std::string> dataDir;
    std::string firstScene = "Welcome";
    // Windowed runs: write the last frame to this PNG and exit after `frames`.
    std::optional<std::string> screenshot;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool overlay = false;
    // The game's component types, registered before the first scene loads.
    std::function<void(ComponentRegistry&)> registerTypes;
    // The game's one-line summary printed when a headless run ends (truck, clock, job...).
    std::function<std::string()> summaryLine;
    // A scripted player (--input-script) and the end state as JSON (--summary-json).
    std::optional<std::string> inputScript;
    std::optional<std::string> summaryJsonFile;
    std::function<std::string()> summaryJson;
    // The values a script's conditions read (speed, fuel, money...).
    std::function<std::optional<double>(std::string_view)> gameValue;
    // The computer plays --jobs whole jobs (--autopilot); --seed fixes every random draw and
    // the first day, so a run can be replayed.
    bool autopilot = false;
    int autopilotJobs = 1;
    std::optional<uint32_t> seed;
    // Developer windows of the game's own, drawn inside the overlay (F1) with ImGui.
    std::function<void()> developerPanels;
};

// Runs the loop without a window; returns the process exit code.
int RunHeadless(const RunOptions& options);

}  // namespace lh::app
