// Opening the in-game menu on the real driving scene: the settings shown, the game paused, the
// profile filled and every tab shown once (target: at most 5 ms). The first opening of a
// scene also wakes every panel; it is timed on its own.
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
#include "engine/physics/physics_types.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/store/store.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "game/menus/menu_change.hpp"
#include "game/save/prefs.hpp"
#include "platform/platform_types.hpp"

namespace {

using namespace lh;

ComponentRegistry& Registry() { return bench::GameRegistry(); }

// "Main" as a returning player starts it, a few frames in.
struct MainScene {
    MainScene() {
        Log::SetQuiet(true);
        SetContentRoot(std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content");
        Resources::SetRegistry(&Registry());
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        Prefs::SetFirstRun(false);
        Time::Reset();
        manager = std::make_unique<SceneManager>(&Registry());
        SceneManager::LoadScene("Main");
        manager->Flush();
        for (int i = 0; i < 10; ++i) loop.Step(1.0f / 60);
        menu = FindIncludingHidden("UI/SettingsPanel");
        header = menu ? ComponentAtPath<MenuChange>("UI/SettingsPanel/Header") : nullptr;
    }
    ~MainScene() {
        manager.reset();
        Resources::Clear();
        SetContentRoot({});
    }
    // Opens the menu and shows every tab, ending on the job panel as the menu opens.
    void Open() {
        menu->SetActive(true);
        if (!header) header = ComponentAtPath<MenuChange>("UI/SettingsPanel/Header");
        for (std::string_view tab : {"Settings", "Controls", "Garage", "Navigation"})
            header->SelectTab(tab);
    }
    void Close() {
        menu->SetActive(false);
        loop.Step(1.0f / 60);
    }

    PhysicsWorld physics;
    MainLoop loop;
    std::unique_ptr<SceneManager> manager;
    GameObject* menu = nullptr;
    MenuChange* header = nullptr;
};

void BM_OpenMenu(benchmark::State& state) {
    MainScene main;
    if (!main.menu) {
        state.SkipWithError("Main has no menu");
        return;
    }
    main.Open();
    main.Close();
    for (auto _ : state) {
        main.Open();
        state.PauseTiming();
        main.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMenu)->Unit(benchmark::kMillisecond);

void BM_OpenMenuFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto main = std::make_unique<MainScene>();
        if (!main->menu) {
            state.SkipWithError("Main has no menu");
            return;
        }
        state.ResumeTiming();
        main->Open();
        state.PauseTiming();
        main.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMenuFirstTime)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
