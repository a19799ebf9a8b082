// longhaul: the game. Without a display (or with --headless) it runs the same loop without a
// window for a number of frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "app/longhaul/headless.hpp"

int main(int argc, char** argv) {
    CLI::App cli{"Longhaul, a truck-driving and freight game"};
    lh::app::RunOptions options;
    std::string dataDir;
    cli.add_flag("--headless", options.headless, "Run the game loop without a window");
    cli.add_option("--frames", options.frames, "Frames to run before exiting (0 = until quit)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Where the saved game lives");
    cli.add_option("--delta", options.frameSeconds, "Seconds per headless frame")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);
    if (!dataDir.empty()) options.dataDir = dataDir;
    return lh::app::RunHeadless(options);
}
