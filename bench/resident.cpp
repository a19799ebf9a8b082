// Resident memory of the windowed game while it drives, and how long it takes to get there.
//
// - WindowedDrivingResident runs the real binary in a window (needs DISPLAY; llvmpipe under
//   Xvfb here) with the autopilot playing a job in "Main" at 1280x720, traffic on, and reads
//   the process's VmRSS ten times a second for LONGHAUL_BENCH_SECONDS (60 unless set):
//   peak_MB is the most it held, end_MB what it held at the end. The figure includes the
//   software rasteriser (libLLVM's pages alone are some 57 MB).
// - WindowedToFirstDrivingFrame runs the binary in a window on a fresh data folder into "Main"
//   and stops it at the first frame that shows the engine's start button: the start-up a
//   player waits through, window, GL, fonts, scene and first shaders included.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/support/spawn_game.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FreshDataDir(const char* what) {
    const fs::path dir = fs::temp_directory_path() /
                         ("longhaul-bench-resident-" + std::to_string(::getpid()) + "-" + what);
    fs::remove_all(dir);
    return dir;
}

// Starts the game binary in the window with `args`; 0 when it could not start.
pid_t StartGame(const std::vector<std::string>& args) {
    std::vector<std::string> env;
    if (!std::getenv("LONGHAUL_CONTENT"))
        env.push_back("LONGHAUL_CONTENT=" LONGHAUL_SOURCE_DIR "/content");
    return lh::bench::SpawnGame(args, true, std::move(env));
}

// VmRSS of a process in kB; 0 once it is gone.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

bool Exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
}

void BM_WindowedDrivingResident(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: the windowed game needs one (Xvfb)");
        return;
    }
    const char* seconds = std::getenv("LONGHAUL_BENCH_SECONDS");
    const double run = seconds ? std::max(5.0, std::atof(seconds)) : 60.0;
    for (auto _ : state) {
        const fs::path dir = FreshDataDir("drive");
        const pid_t pid = StartGame({"--autopilot", "--jobs", "1", "--seed", "6", "--data-dir",
                                     dir.string(), "--width", "1280", "--height", "720"});
        if (!pid) {
            state.SkipWithError("the game did not start");
            return;
        }
        long peak = 0, last = 0;
        const auto end = Clock::now() + std::chrono::duration<double>(run);
        while (Clock::now() < end && !Exited(pid)) {
            if (const long kb = ResidentKb(pid)) last = kb;
            peak = std::max(peak, last);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Stop(pid);
        fs::remove_all(dir);
        state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
        state.counters["end_MB"] = static_cast<double>(last) / 1024;
    }
}
BENCHMARK(BM_WindowedDrivingResident)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_WindowedToFirstDrivingFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: the windowed game needs one (Xvfb)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = FreshDataDir("start");
        fs::create_directories(dir);
        const fs::path script = dir / "first.script", shot = dir / "first.png";
        std::ofstream(script) << "until shown UI/StartEngine within 60\nscreenshot "
                              << shot.string() << "\n";
        state.ResumeTiming();
        const pid_t pid =
            StartGame({"--scene", "Main", "--data-dir", (dir / "data").string(), "--width", "1280",
                       "--height", "720", "--input-script", script.string()});
        if (!pid) {
            state.SkipWithError("the game did not start");
            return;
        }
        std::error_code ec;
        while (!fs::exists(shot, ec) && !Exited(pid)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        state.PauseTiming();
        const bool shown = fs::exists(shot, ec);
        Stop(pid);
        fs::remove_all(dir);
        if (!shown) {
            state.SkipWithError("the driving scene never showed its start button");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowedToFirstDrivingFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
