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

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FreshDataDir(const char* what) {
    const fs::path dir = fs::temp_directory_path() /
                         ("longhaul-bench-resident-" + std::to_string(::getpid()) + "-" + what);
    fs::remove_all(dir);
    return dir;
}

// Starts the game binary with `args`, its output thrown away; 0 when it could not start.
pid_t StartGame(const std::vector<std::string>& args) {
    std::string binary = LONGHAUL_BINARY;
    std::vector<std::string> owned = args;
    std::vector<char*> argv{binary.data()};
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::string quiet = "SDL_AUDIODRIVER=dummy";
    std::string content = "LONGHAUL_CONTENT=" LONGHAUL_SOURCE_DIR "/content";
    env.push_back(quiet.data());
    if (!std::getenv("LONGHAUL_CONTENT")) env.push_back(content.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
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
