// longhaul: the game. It opens a window where there is a display; --headless runs the same
// loop without one, --screenshot renders frames (offscreen when there is no display) and
// writes the last to a PNG.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/longhaul/arguments.hpp"
#include "app/longhaul/autopilot/autopilot_run.hpp"
#include "app/longhaul/game_panels/ads_test_panel.hpp"
#include "app/longhaul/headless.hpp"
#include "app/longhaul/launch_checks.hpp"
#include "app/longhaul/ui/ad_overlay.hpp"
#include "app/longhaul/window.hpp"
#include "app/longhaul/windowed.hpp"
#include "game/game_types.hpp"
#include "game/scene/driving_summary.hpp"

// Options are filled in three steps: the command line writes some fields directly, the optional
// ones are copied only when given, and the game's own functions are added last. The ad service is
// configured and LaunchProblem consulted before any run mode is chosen, so a refused start opens
// no window. The exit code then comes from the autopilot, headless or windowed run.
int main(int argc, char** argv) {
    CLI::App cli{"Longhaul, a truck-driving and freight game"};
    lh::app::RunOptions options;
    // Empty means the option was not given, so the value RunOptions holds already stays as it is;
    // an explicitly empty argument counts the same.
    std::string dataDir, screenshot;
    cli.add_flag("--headless", options.headless, "Run the game loop without a window");
    cli.add_option("--frames", options.frames, "Frames to run before exiting (0 = until quit)")
        ->check(lh::app::FrameCount());
    cli.add_option("--data-dir", dataDir, "Where the saved game lives");
    cli.add_option("--delta", options.frameSeconds,
                   "Seconds per frame when headless or taking a screenshot")
        ->check(lh::app::FrameSeconds());
    cli.add_option("--screenshot", screenshot, "Render --frames frames and write the last as PNG");
    cli.add_option("--scene", options.firstScene, "The scene to start in");
    cli.add_option("--width", options.width, "Window width")->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "Window height")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_flag("--overlay", options.overlay, "Start with the developer overlay shown (F1)");
    std::string inputScript, summaryJson;
    cli.add_option("--input-script", inputScript,
                   "Play the timed actions of FILE (keys, taps, drags, waits, checks)")
        ->check(CLI::ExistingFile);
    cli.add_option("--summary-json", summaryJson, "Write the end state to FILE as JSON");
    cli.add_flag("--autopilot", options.autopilot,
                 "The computer plays whole jobs (any key or click in the window takes over)");
    cli.add_option("--jobs", options.autopilotJobs, "Jobs the autopilot plays (default 1)")
        ->check(CLI::Range(1, 100000));
    // 0 is a valid seed, so whether it was given is read from the option's count further down, not
    // from the number.
    uint32_t seed = 0;
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed every random draw and fix the first day (replays)");
    std::string ads;
    cli.add_option("--ads", ads,
                   "The stand-in ad service, e.g. \"fill=0.5,outcome=random,delay=1,video=5\" "
                   "(also LONGHAUL_ADS; default: always fills, completes after 2 s)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well as for bad arguments. exit() prints the text and returns
        // 0 for help, which ends as kExitPlayed; its other codes become kExitCannotStart, so the
        // shell sees only this program's codes.
        return cli.exit(e) == 0 ? lh::app::kExitPlayed : lh::app::kExitCannotStart;
    }
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (seedOption->count() > 0) options.seed = seed;
    // The jobs are played in the driving scene unless another is asked for.
    if (options.autopilot && cli.count("--scene") == 0) options.firstScene = "Main";
    if (!screenshot.empty()) options.screenshot = screenshot;
    options.registerTypes = lh::RegisterGameTypes;
    options.summaryLine = lh::DrivingSummaryLine;
    if (!inputScript.empty()) options.inputScript = inputScript;
    if (!summaryJson.empty()) options.summaryJsonFile = summaryJson;
    options.summaryJson = lh::DrivingSummaryJson;
    options.gameValue = lh::DrivingValue;
    options.developerPanels = lh::app::DrawAdsTestPanel;
    auto adSettings = lh::app::StandInAdSettings(std::getenv("LONGHAUL_ADS"), ads);
    // A replay needs the ads to repeat too: with --seed 7 and an ad seed of 0 the ads draw from 7,
    // while an ad seed of their own, say 3, is kept.
    if (options.seed && adSettings.seed == 0) adSettings.seed = *options.seed;
    lh::AdHelper::ConfigureInstance(adSettings);
    if (const std::string problem = lh::app::LaunchProblem(options); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return lh::app::kExitCannotStart;
    }

    if (options.autopilot) {
        // A screenshot counts as a window even without a display. --headless together with
        // --screenshot was refused by LaunchProblem, so the first test only separates plain
        // headless runs.
        const bool window =
            !options.headless && (options.screenshot || lh::app::Window::HasDisplay());
        // The notice is for a fallback only; somebody who passed --headless expects no window.
        if (!window && !options.headless) {
            std::puts("longhaul: no display (DISPLAY / WAYLAND_DISPLAY unset), running headless");
        }
        return lh::app::RunAutopilot(options, window);
    }
    if (options.headless) return lh::app::RunHeadless(options);
    if (!options.screenshot && !lh::app::Window::HasDisplay()) {
        std::puts("longhaul: no display (DISPLAY / WAYLAND_DISPLAY unset), running headless");
        return lh::app::RunHeadless(options);
    }
    return lh::app::RunWindowed(options);
}
