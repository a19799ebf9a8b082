// Cost of reading saved values through Prefs: a global value, and a per-truck value whose key
// is composed from the current truck at each read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/store/store.hpp"
#include "game/common/fleet.hpp"
#include "game/save/prefs.hpp"

namespace {

// A store about the size of a played installation: every truck owned and fitted.
void FillStore() {
    lh::Store::Instance().Open(std::make_unique<lh::MemoryStoreBackend>());
    lh::Prefs::SetMoney(12345.5f);
    for (const lh::fleet::TruckMake& make : lh::fleet::kTruckMakes) {
        const std::string_view truck = make.name;
        lh::Prefs::SetCurrentTruck(truck);
        lh::Prefs::SetFuel(0.5f);
        lh::Prefs::SetTruckDamage(0.9f);
        lh::Prefs::SetTruckTopColor("Blue");
        lh::Prefs::SetTruckMiddleItem(1);
        lh::Prefs::SetTruckBought(truck);
        for (int item = 1; item <= 3; ++item) lh::Prefs::SetBoughtBottomItem(truck, item);
    }
    lh::Prefs::SetCurrentTruck("Mercedes");  // the longest name
    lh::Store::Instance().Commit();
}

void BM_GlobalRead(benchmark::State& state) {
    FillStore();
    for (auto _ : state) benchmark::DoNotOptimize(lh::Prefs::Money());
}
BENCHMARK(BM_GlobalRead);

void BM_PerTruckRead(benchmark::State& state) {
    FillStore();
    for (auto _ : state) benchmark::DoNotOptimize(lh::Prefs::Fuel());
}
BENCHMARK(BM_PerTruckRead);

void BM_PerTruckWrite(benchmark::State& state) {
    FillStore();
    float fuel = 0;
    for (auto _ : state) {
        fuel = fuel < 1 ? fuel + 0.001f : 0;  // a changing value, as the fuel burn writes
        lh::Prefs::SetFuel(fuel);
    }
}
BENCHMARK(BM_PerTruckWrite);

}  // namespace

int main(int argc, char** argv) {
    lh::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
