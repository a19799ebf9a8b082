// The autopilot end to end, headless, with the game's traffic: the real "Main" scene on a fresh
// saved game, the computer playing seeded jobs through the controls until they are done.
// Reports simulated game time per second of real time (wall and this thread's CPU time, the
// latter not inflated by other work on a shared machine) and jobs completed per hour.
//
//     bench_autopilot [jobs] [seed]      (default: 3 jobs, seed 6)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/longhaul/autopilot/autopilot.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/session.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "game/game_types.hpp"
#include "platform/sky/date_time.hpp"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lh;
    const int jobs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const auto seed = static_cast<uint32_t>(argc > 2 ? std::atoi(argv[2]) : 6);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("longhaul-bench-autopilot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Random::InitState(seed);
    PinToday(2026, 6, 1);
    Time::Reset();
    Screen::Reset();
    double wall = 0, cpu = 0, game = 0;
    int done = 0;
    long frames = 0;
    {
        app::VirtualPlayer player(1280, 720);
        app::Session session({.dataDir = dir.string(),
                              .firstScene = "Main",
                              .registerTypes = RegisterGameTypes,
                              .advanceAudio = true});
        app::Autopilot pilot(player, {.jobs = jobs, .print = [](const std::string& line) {
                                          std::printf("%s\n", line.c_str());
                                      }});
        constexpr float kDt = 1.0f / 60.0f;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        while (!pilot.done()) {
            pilot.BeforeFrame(kDt);
            player.Frame(session, kDt);
            ++frames;
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = ThreadSeconds() - cpuStart;
        game = pilot.gameSeconds();
        done = static_cast<int>(pilot.ledger().jobs().size());
        if (pilot.failed()) std::printf("autopilot gave up: %s\n", pilot.failure().c_str());
        session.Quit();
    }
    std::filesystem::remove_all(dir);
    std::printf(
        "autopilot: %d of %d jobs, %ld frames, %.0f s of game time in %.1f s wall "
        "(%.1f s CPU)\n",
        done, jobs, frames, game, wall, cpu);
    std::printf(
        "autopilot: %.0fx real time (wall), %.0fx (CPU); %.0f frames per second; "
        "%.0f jobs per hour of real time\n",
        game / wall, game / cpu, static_cast<double>(frames) / wall,
        wall > 0 ? 3600.0 * done / wall : 0.0);
    return done == jobs ? 0 : 1;
}
