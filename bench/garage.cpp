// The garage: switching the driven truck in place during a job, its trailer re-bound to the
// new truck (target: at most 20 ms), and opening the paint shop on a truck it has not shown
// yet, which rebuilds the preview (at most 5 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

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
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/store.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "game/garage/truck_detail.hpp"
#include "game/garage/truck_list.hpp"
#include "game/save/prefs.hpp"
#include "platform/platform_types.hpp"

namespace {

using namespace lh;

ComponentRegistry& Registry() { return bench::GameRegistry(); }

// "Main" on a save with every truck owned and a job whose trailer waits at Berlin.
struct GarageBench {
    GarageBench() {
        Log::SetQuiet(true);
        SetContentRoot(std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content");
        Resources::SetRegistry(&Registry());
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        Prefs::SetFirstRun(false);
        Prefs::SetLevel(20);
        for (const char* truck : {"Renault", "Volvo", "Scania", "CurtainSide"})
            Prefs::SetTruckBought(truck);
        Prefs::Job::SetJobID(1);
        Prefs::Job::SetName("CurtainSide");
        Prefs::Job::SetFrom("Berlin");
        Prefs::Job::SetTo("Leipzig");
        Prefs::SetCurrentCity("Berlin");
        Time::Reset();
        loop.AddSystem(SystemSlot::Physics, &physics);
        manager = std::make_unique<SceneManager>(&Registry());
        SceneManager::LoadScene("Main");
        manager->Flush();
        loop.Step(0.02f);
        SetActiveIfFound(FindIncludingHidden("UI/SettingsPanel"), true);
        SetActiveIfFound(FindIncludingHidden("UI/SettingsPanel/Garage"), true);
        loop.Step(0.02f);
        list = ComponentAtPath<TruckList>("UI/SettingsPanel/Garage/Garage");
        shop = ComponentAtPath<TruckDetail>("UI/SettingsPanel/Garage/Customise");
    }
    ~GarageBench() {
        loop.RemoveSystem(&physics);
        manager.reset();
        Resources::Clear();
        SetContentRoot({});
    }
    PhysicsWorld physics;
    MainLoop loop;
    std::unique_ptr<SceneManager> manager;
    TruckList* list = nullptr;
    TruckDetail* shop = nullptr;
};

void BM_DriveDuringAJob(benchmark::State& state) {
    GarageBench bench;
    if (!bench.list || !FindIncludingHidden("Truck/CurtainSide")) {
        state.SkipWithError("Main has no garage or the job's trailer is missing");
        return;
    }
    bool toVolvo = true;
    for (auto _ : state) {
        bench.list->Drive(toVolvo ? "Volvo" : "Renault");
        state.PauseTiming();
        toVolvo = !toVolvo;
        bench.loop.Step(0.02f);  // the old truck goes at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DriveDuringAJob)->Unit(benchmark::kMillisecond);

void BM_SetTruckRebuildingThePreview(benchmark::State& state) {
    GarageBench bench;
    if (!bench.shop) {
        state.SkipWithError("Main has no customisation panel");
        return;
    }
    // Both trucks with an accessory in every slot, each placed on the new preview.
    for (const char* truck : {"Scania", "Volvo"}) {
        Prefs::SetCurrentTruck(truck);
        Prefs::SetTruckTopItem(1);
        Prefs::SetTruckMiddleItem(2);
        Prefs::SetTruckBottomItem(3);
    }
    bool scania = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Another truck each time, as after a switch: the preview is built anew.
        Prefs::SetCurrentTruck(scania ? "Scania" : "Volvo");
        scania = !scania;
        state.ResumeTiming();
        bench.shop->SetTruck();
        state.PauseTiming();
        bench.loop.Step(0.02f);
        state.ResumeTiming();
    }
    GameObject* preview = bench.shop->truck.Get();
    state.counters["preview meshes"] =
        preview ? static_cast<double>(preview->GetComponentsInChildren<MeshRenderer>(true).size())
                : 0;
    state.SetLabel(bench.shop->truckName);
}
BENCHMARK(BM_SetTruckRebuildingThePreview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
