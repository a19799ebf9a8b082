// The advertising bridge's main-thread queue, as the event manager drains it every frame.
#include <benchmark/benchmark.h>

#include "engine/core/log.hpp"
#include "game/ads/main_thread_queue.hpp"
#include "game/ads/tv_event_manager.hpp"

namespace {

// A frame with nothing waiting: what every frame of the game pays.
void BM_EmptyQueueFrame(benchmark::State& state) {
    lh::MainThreadQueue queue;
    for (auto _ : state) {
        benchmark::DoNotOptimize(queue.RunDue());
        benchmark::DoNotOptimize(queue.RunDelayed(1.0f / 60));
        queue.MarkFrameEnd();
    }
}
BENCHMARK(BM_EmptyQueueFrame);

// The event manager's own per-frame step with nothing waiting.
void BM_EventManagerEmptyFrame(benchmark::State& state) {
    lh::TvEventManager::Queue().Clear();
    lh::TvEventManager manager;
    for (auto _ : state) {
        manager.Update();
        manager.LateUpdate();
    }
}
BENCHMARK(BM_EventManagerEmptyFrame);

// A frame that runs 100 answers queued during the frame before (posting not timed).
void BM_HundredQueuedFrame(benchmark::State& state) {
    lh::MainThreadQueue queue;
    int ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) queue.Post([&ran] { ++ran; });
        queue.MarkFrameEnd();
        state.ResumeTiming();
        benchmark::DoNotOptimize(queue.RunDue());
        benchmark::DoNotOptimize(queue.RunDelayed(1.0f / 60));
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredQueuedFrame);

// Posting 100 answers (as the service's thread does) and running them a frame later.
void BM_HundredPostedAndRun(benchmark::State& state) {
    lh::MainThreadQueue queue;
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) queue.Post([&ran] { ++ran; });
        queue.MarkFrameEnd();
        benchmark::DoNotOptimize(queue.RunDue());
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredPostedAndRun);

}  // namespace

int main(int argc, char** argv) {
    lh::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
