// The cost of rain on the real driving scene at 1280x720 on the "High" quality level: the
// same view dry and in a strong shower (streaks, fog, wet roads, the darker sky). Target:
// High stays at 30 frames a second or more during a shower on software GL.
// Each frame ends with glFinish, so the figures are what the GPU (llvmpipe here) delivers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/longhaul/frontend.hpp"
#include "app/longhaul/screenshot.hpp"
#include "app/longhaul/session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/quality_settings.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/environment/weather_ravo.hpp"
#include "game/game_types.hpp"
#include "platform/effects/rain_effect.hpp"

namespace {

using namespace lh;
using Clock = std::chrono::steady_clock;

void BM_RainAtHigh(benchmark::State& state) {
    const bool shower = state.range(0) != 0;
    Log::SetQuiet(true);
    app::Frontend frontend;
    app::Frontend::Options options;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.hidden = true;
    options.window.vsync = false;
    options.audio = false;
    if (!frontend.Init(options)) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    const auto dataDir = std::filesystem::temp_directory_path() / "lh_bench_weather_render";
    std::filesystem::remove_all(dataDir);
    app::Session::Options session;
    session.dataDir = dataDir.string();
    session.firstScene = "Main";
    session.registerTypes = RegisterGameTypes;
    app::Session game(session);
    for (int i = 0; i < 120; ++i) game.Step(1.0f / 60);  // loaded and through the intro's start
    QualitySettings::SetQualityLevel(QualitySettings::IndexOf("High"));
    auto* weather = ComponentAtPath<WeatherRavo>("Assets/Weather");
    if (!weather) {
        state.SkipWithError("no weather in the driving scene");
        return;
    }
    // Hold the weather where the case wants it: no fade, no new shower.
    weather->rainMinute = weather->rainMinuteMin = weather->rainMinuteMax = 1e6f;
    weather->startRain = weather->stopRain = false;
    if (shower) {
        if (auto* rain = ComponentAtPath<RainEffect>("Assets/Rain"))
            rain->gameObject().SetActive(true);
        weather->currentIntensity = 0.9f;
        weather->SetRain(0.9f);
    }
    for (int i = 0; i < 30; ++i) {
        game.Step(1.0f / 60);
        frontend.Draw(game.scene(), Time::realtimeSinceStartup());
    }
    double render = 0;
    for (auto _ : state) {
        game.Step(1.0f / 60);
        const auto t0 = Clock::now();
        frontend.Draw(game.scene(), Time::realtimeSinceStartup());
        glFinish();
        render += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["render_ms"] = render / frames * 1000;
    state.SetLabel(shower ? "High, shower 0.9" : "High, dry");
    if (const char* dir = std::getenv("LONGHAUL_BENCH_SHOT")) {
        app::WritePng(std::string(dir) + (shower ? "/rain_high_shower.png" : "/rain_high_dry.png"),
                      frontend.ReadPixels());
    }
    game.Quit();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_RainAtHigh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
