// The main loop's own cost: frames over 10,000 components whose Update does nothing.
#include <benchmark/benchmark.h>

#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace {

// Builds a scene of components that do no work, ten to a parent, and times a MainLoop stepping
// through it; one untimed step comes first so that start-up work stays out of the figure.
class Idle : public lh::Component {
  public:
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_LoopFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    lh::Time::Reset();
    lh::Time::SetFixedDeltaTime(0);  // the loop alone, no fixed steps
    lh::Scene scene("Bench");
    lh::Scene::SetActive(&scene);
    for (int i = 0; i < count / 10; ++i) {
        auto* parent = scene.CreateGameObject("Group");
        for (int j = 0; j < 10; ++j) {
            scene.CreateGameObject("Item", &parent->transform())->AddComponent<Idle>();
        }
    }
    lh::MainLoop loop;
    loop.Step(1.0f / 60.0f);  // Start runs once
    for (auto _ : state) loop.Step(1.0f / 60.0f);
    // Inverting the rate gives seconds per component: 100 frames over 10,000 components in 5 ms
    // come to 5 ns each.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The scene is a local, so the active pointer is cleared before it dies.
    lh::Scene::SetActive(nullptr);
}
BENCHMARK(BM_LoopFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
