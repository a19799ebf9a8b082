// One frame of the truck and trailer on the road: the controller, the coupling and the 10
// wheels on top of the physics step, weaving round a wide circle so every path of the
// controller runs while it stays on the ground.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "tests/platform/vehicle/truck_rig.hpp"

namespace {

void BM_TruckAndTrailerStep(benchmark::State& state) {
    lh::Log::SetQuiet(true);
    lh::test::TruckRig rig(true);
    rig.Drive(0.6f, 0, 0);
    rig.Run(10);
    float t = 0;
    for (auto _ : state) {
        rig.truck->steerInput = 0.3f + 0.2f * std::sin(t * 0.5f);  // weaving round a circle
        rig.Run(lh::test::TruckRig::kStep);
        t += lh::test::TruckRig::kStep;
    }
    state.counters["speed_kmh"] = rig.truck->speed;
}
BENCHMARK(BM_TruckAndTrailerStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
