// The end-of-frame commit: ten keys changed in one frame reach the SQLite file in one
// transaction. Every value changes every iteration: an unchanged value would write nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/store/sqlite_backend.hpp"
#include "engine/store/store.hpp"

namespace {

namespace fs = std::filesystem;

// On the real disk (TMPDIR or /tmp), removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "lh-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const auto index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

// What a save writes: position, rotations, clock, fuel, route progress and a few more, in a
// store that already holds a game's worth of other keys.
void BM_FrameCommit(benchmark::State& state) {
    ScratchDir dir;
    if (dir.Path().empty()) {
        state.SkipWithError("cannot make a temp dir");
        return;
    }
    lh::Store store;
    store.Open(std::make_unique<lh::SqliteStoreBackend>(dir.Path() / "store.db"));
    for (int i = 0; i < 200; ++i) store.SetInt("other" + std::to_string(i), i);
    store.Commit();

    const std::array<std::string, 6> floatKeys = {"ensX",   "ensY",  "ensZ",
                                                  "en3ssY", "e123Y", "f33o495959ldsall3Renault"};
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t frame = 0;
    std::string clock, route;
    for (auto _ : state) {
        ++frame;
        const float f = static_cast<float>(frame);
        for (size_t k = 0; k < floatKeys.size(); ++k)
            store.SetFloat(floatKeys[k], f * 0.37f + static_cast<float>(k));
        clock = std::to_string(637'000'000'000'000'000LL + frame * 100'000LL);
        route = std::to_string(frame % 100) + "|" + std::to_string(frame);
        store.SetString("zelidegtasd3", clock);
        store.SetString("ncperd3asdk2", route);
        store.SetInt("sdfk3456kdkf34", frame);
        store.SetInt("asdasakazaasdasdk3tim", frame * 3);

        const auto start = std::chrono::steady_clock::now();
        store.Commit();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["p999_us"] = Percentile(micros, 0.999);
    state.counters["max_us"] = micros.empty() ? 0 : micros.back();
    // The slow ones are the WAL checkpoints, which wait for the disk.
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
    std::error_code ec;
    const auto wal = fs::file_size(dir.Path() / "store.db-wal", ec);
    state.counters["wal_kB"] = ec ? 0 : static_cast<double>(wal) / 1024.0;
}
BENCHMARK(BM_FrameCommit)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
