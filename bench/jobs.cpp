// The job board and the delivery: building Berlin's offers with their items (target: at most
// 1 ms), and one physics step of the parking check while the trailer is in the spot (at most
// 5 us).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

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
#include "engine/physics/collider.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/store/store.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "game/jobs/job_functions.hpp"
#include "game/jobs/job_list.hpp"
#include "game/jobs/park_spot.hpp"
#include "game/jobs/set_city.hpp"
#include "game/save/prefs.hpp"
#include "platform/platform_types.hpp"

namespace {

using namespace lh;

ComponentRegistry& Registry() { return bench::GameRegistry(); }

// "Main" as the game loads it, for a player past the first run standing in Berlin.
struct MainScene {
    explicit MainScene(bool coupledJob = false) {
        Log::SetQuiet(true);
        SetContentRoot(std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content");
        Resources::SetRegistry(&Registry());
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        Prefs::SetFirstRun(false);
        Prefs::SetTruckBought("CurtainSide");
        if (coupledJob) {
            Prefs::Job::SetJobID(1);
            Prefs::Job::SetName("CurtainSide");
            Prefs::Job::SetFrom("Berlin");
            Prefs::Job::SetTo("Leipzig");
            Prefs::Job::SetReward(3000);
            Prefs::Job::SetKm(190);
            Prefs::SetIsTrailerContacted(true);
        }
        Time::Reset();
        manager = std::make_unique<SceneManager>(&Registry());
        SceneManager::LoadScene("Main");
        manager->Flush();
        loop.Step(0.02f);
    }
    std::unique_ptr<SceneManager> manager;
    MainLoop loop;
};

void BM_RefreshList(benchmark::State& state) {
    MainScene main;
    Scene& scene = *main.manager->scene();
    Prefs::SetCurrentCity("Berlin");
    SetActiveIfFound(FindIncludingHidden("UI/SettingsPanel"), true);
    auto* board = ComponentAtPath<JobList>("UI/SettingsPanel/Navigation");
    auto* zone = ComponentAtPath<SetCity>("Areas/Cities/Berlin");
    if (!board || !zone || zone->jobs.size() != 8) {
        state.SkipWithError("no board or no Berlin with 8 destinations");
        return;
    }
    board->SetList();
    for (auto _ : state) {
        board->RefreshList();
        // The replaced items go at the end of the frame; that is part of a rebuild's cost.
        scene.FlushDestroyed();
        benchmark::DoNotOptimize(board->jobs.data());
    }
    state.counters["offers"] = static_cast<double>(board->jobs.size());
}
BENCHMARK(BM_RefreshList)->Unit(benchmark::kMicrosecond);

// One physics step of the check with the trailer backed two thirds of the way in (slider
// mode, not yet complete), and the frame of the parking aid's tone.
void BM_ParkCheckFrame(benchmark::State& state) {
    MainScene main(true);
    auto* spot = ComponentAtPath<ParkSpot>("Areas/DeliverAreas/Leipzig/ParkSpot(Clone)");
    GameObject* trailer = GameObject::FindWithTag("Trailer");
    auto* body = trailer ? ComponentUnderPath<BoxCollider>(trailer, "Chassis") : nullptr;
    auto* panel = ComponentAtPath<JobFunctions>("UI/JobDone");
    if (!spot || !body || !panel) {
        state.SkipWithError("no park spot, trailer or panel");
        return;
    }
    const Transform& at = spot->transform();
    trailer->transform().SetPositionAndRotation(at.position() + at.forward() * 7.0f,
                                                at.rotation() * Euler(0, 180, 0));
    panel->ShowParkUi("button");
    spot->OnTriggerEnter(*body);
    for (auto _ : state) {
        spot->OnTriggerStay(*body);
        spot->Update();
        benchmark::DoNotOptimize(spot->perc);
    }
    if (!spot->entered || spot->lastMenu != "slider")
        state.SkipWithError("the check left slider mode");
    state.counters["percent"] = spot->perc;
}
BENCHMARK(BM_ParkCheckFrame);

}  // namespace

BENCHMARK_MAIN();
