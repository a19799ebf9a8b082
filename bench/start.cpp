// The start screen's two waits (targets on this machine): from the start of the process to the
// first frame of "Welcome" at most 400 ms, and from Play to the first frame of the driving
// scene (its intro) at most 1 s.
//
// - ProcessToFirstWelcomeFrame runs the real binary on a fresh data folder for one headless
//   frame; the figure includes its exit, so it is an upper bound. ...InWindow does the same
//   with the window (SDL's offscreen driver, llvmpipe), the first frame drawn and written out
//   as a PNG.
// - SessionToFirstWelcomeFrame is the game's own part: store, scene and first frame;
//   WindowToFirstWelcomeFrame adds the window, GL and fonts and draws that frame.
// - PlayToIntro presses Play and steps frames paced at 60 a second, as the window's vsync
//   does, until the driving scene has run its first frame; "frames" counts them.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/longhaul/frontend.hpp"
#include "app/longhaul/session.hpp"
#include "bench/support/spawn_game.hpp"
#include "engine/assets/scene_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"

namespace lh {
namespace {

namespace fs = std::filesystem;

fs::path FreshDataDir() {
    static int made = 0;
    const fs::path dir =
        fs::temp_directory_path() /
        ("longhaul-bench-start-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    fs::remove_all(dir);
    return dir;
}

// Runs the game binary with `args` and waits for it; false when it failed.
bool RunGame(const std::vector<std::string>& args, bool withDisplay) {
    const pid_t pid = bench::SpawnGame(args, withDisplay);
    if (pid == 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ProcessToFirstWelcomeFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = FreshDataDir();
        state.ResumeTiming();
        if (!RunGame({"--headless", "--frames", "1", "--data-dir", dir.string()}, false)) {
            state.SkipWithError("the game did not run");
        }
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessToFirstWelcomeFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

void BM_ProcessToFirstWelcomeFrameInWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = FreshDataDir();
        const std::string shot = (dir / "first.png").string();
        state.ResumeTiming();
        if (!RunGame({"--screenshot", shot, "--frames", "1", "--data-dir", dir.string()}, false)) {
            state.SkipWithError("the game did not draw");
        }
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessToFirstWelcomeFrameInWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

app::Session::Options WelcomeOn(const fs::path& dir) {
    return {.dataDir = dir.string(), .firstScene = "Welcome", .registerTypes = RegisterGameTypes};
}

void BM_SessionToFirstWelcomeFrame(benchmark::State& state) {
    Log::SetSink([](Log::Level, std::string_view) {});
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = FreshDataDir();
        state.ResumeTiming();
        {
            app::Session session(WelcomeOn(dir));
            session.Step(1.0f / 60);
            if (SceneManager::ActiveSceneName() != "Welcome")
                state.SkipWithError("no start screen");
            state.PauseTiming();
        }
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    Log::SetSink({});
}
BENCHMARK(BM_SessionToFirstWelcomeFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// In this process: the window, its GL context and fonts, the session and the first frame drawn
// and finished. Add the process's own start (about 10 ms) for the whole wait.
void BM_WindowToFirstWelcomeFrame(benchmark::State& state) {
    Log::SetSink([](Log::Level, std::string_view) {});
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = FreshDataDir();
        state.ResumeTiming();
        {
            app::Frontend frontend;
            app::Frontend::Options options;
            options.audio = false;
            if (!frontend.Init(options)) {
                state.SkipWithError("no OpenGL 3.3 context");
                break;
            }
            app::Session session(WelcomeOn(dir));
            frontend.Frame(session, 1.0f / 60);
            benchmark::DoNotOptimize(frontend.ReadPixels());  // waits for the frame to be drawn
            state.PauseTiming();
        }
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    Log::SetSink({});
}
BENCHMARK(BM_WindowToFirstWelcomeFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_PlayToIntro(benchmark::State& state) {
    Log::SetSink([](Log::Level, std::string_view) {});
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = FreshDataDir();
        {
            app::Session session(WelcomeOn(dir));
            session.Step(1.0f / 60);
            session.Step(1.0f / 60);  // the buttons are wired in their first frame
            auto* play = ComponentAtPath<Button>("UI/Play");
            state.ResumeTiming();
            if (!play || !play->Press()) state.SkipWithError("no Play button");
            frames = 0;
            auto next = Clock::now();
            bool inMain = false;
            while (frames < 600) {
                session.Step(1.0f / 60);
                ++frames;
                if (inMain) break;  // the driving scene's first frame: its intro begins
                inMain = SceneManager::ActiveSceneName() == "Main";
                next += kFrame;
                std::this_thread::sleep_until(next);
            }
            if (!inMain) state.SkipWithError("the driving scene never came");
            state.PauseTiming();
        }
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    Log::SetSink({});
}
BENCHMARK(BM_PlayToIntro)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace lh

BENCHMARK_MAIN();
