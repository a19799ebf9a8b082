// A frame of "Main" with the store on a real SQLite file, driving a coupled job: the frame's
// median and 99th percentile with the autosave off, at its real period (3 s of real time) and,
// as the worst case, at every frame. The autosave must leave the p99 where it was.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/game_registry.hpp"
#include "engine/assets/content_root.hpp"
#include "engine/assets/registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/sqlite_backend.hpp"
#include "engine/store/store.hpp"
#include "engine/store/store_system.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "game/save/prefs.hpp"
#include "game/scene/init.hpp"
#include "platform/platform_types.hpp"

namespace {

using namespace lh;
// Serves both as the step given to the loop and as the autosave period that a negative argument
// stands for.
constexpr float kFrame = 1.0f / 60.0f;

ComponentRegistry& Registry() { return bench::GameRegistry(); }

double Percentile(std::vector<double> samples, double p) {
    // With no samples, size() - 1 would wrap round to a huge index.
    if (samples.empty()) return 0;
    const auto at = static_cast<size_t>(p * static_cast<double>(samples.size() - 1));
    // Puts just the wanted rank in its sorted place, which is cheaper than sorting everything.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                     samples.end());
    return samples[at];
}

// Argument: seconds between autosaves, 0 for none; a negative value saves at every frame.
void BM_MainFrameWithAutosave(benchmark::State& state) {
    Log::SetQuiet(true);
    SetContentRoot(std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content");
    Resources::SetRegistry(&Registry());
    std::string folder = (std::filesystem::temp_directory_path() / "lh-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside the string's own buffer, so `folder` holds the real path
    // from here on.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The store is opened before the first Prefs call, so that the job below lands in the
        // SQLite file. It is committed before "Main" loads, and the scene therefore starts up with
        // the job taken and the trailer coupled.
        Store::Instance().Open(std::make_unique<SqliteStoreBackend>(folder + "/store.db"));
        Prefs::SetFirstRun(false);
        Prefs::Job::SetJobID(1);
        Prefs::Job::SetName("CurtainSide");
        Prefs::Job::SetFrom("Munich");
        Prefs::Job::SetTo("Berlin");
        Prefs::Job::SetKm(585);
        Prefs::SetIsTrailerContacted(true);
        Store::Instance().Commit();

        Time::Reset();
        Screen::Reset();
        PhysicsWorld physics;
        StoreCommitSystem commit;
        MainLoop loop;
        // The loop is given plain pointers and owns none of these systems; each has to stay alive
        // until it is removed below.
        loop.AddSystem(SystemSlot::Physics, &physics);
        auto manager = std::make_unique<SceneManager>(&Registry());
        loop.AddSystem(SystemSlot::SceneManager, manager.get());
        loop.AddSystem(SystemSlot::StoreCommit, &commit);
        SceneManager::LoadScene("Main");
        manager->Flush();
        GameObject* camera = FindIncludingHidden("Main Camera");
        Init* init = camera ? camera->GetComponent<Init>() : nullptr;
        if (!init) {
            state.SkipWithError("Main has no Init");
        } else {
            const auto period = static_cast<float>(state.range(0));
            // An argument of 0 leaves autosaving off, 3 means three seconds, and -1 becomes one
            // frame, 1/60 s.
            init->autosaveSeconds = period < 0 ? kFrame : period;
            // 300 steps of 1/60 s are 5 s of game time, kept out of the samples.
            for (int i = 0; i < 300; ++i) loop.Step(kFrame);  // past the start-up and the fade
            std::vector<double> frames;
            // Room for 65,536 samples, well above the 6,000 iterations, so the vector does not
            // reallocate during the run.
            frames.reserve(1 << 16);
            for (auto _ : state) {
                // Each frame is timed by hand because the library reports an average, in which a
                // few slow saving frames would hardly show.
                const auto start = std::chrono::steady_clock::now();
                loop.Step(kFrame);
                frames.push_back(std::chrono::duration<double, std::micro>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
            }
            state.counters["p50_us"] = Percentile(frames, 0.5);
            state.counters["p99_us"] = Percentile(frames, 0.99);
            state.counters["max_us"] = Percentile(frames, 1.0);
        }
        // Systems leave the loop before they are destroyed. The manager goes next, while the
        // SQLite store is still open, and only then does a memory store take its place, so that
        // the database is no longer in use when its folder is deleted.
        loop.RemoveSystem(&commit);
        loop.RemoveSystem(manager.get());
        loop.RemoveSystem(&physics);
        manager.reset();
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }
    Resources::Clear();
    SetContentRoot({});
    std::error_code ec;
    // The overload with an error code does not throw; a folder that cannot be removed is left
    // behind and does not fail the benchmark.
    std::filesystem::remove_all(folder, ec);
}
// 6,000 iterations are 100 s of game time, and they leave 60 frames above the 99th percentile,
// enough for it not to hang on one or two outliers.
BENCHMARK(BM_MainFrameWithAutosave)
    ->ArgName("autosave_s")
    ->Arg(0)
    ->Arg(3)
    ->Arg(-1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
