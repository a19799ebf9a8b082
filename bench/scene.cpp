// The driving-scene controller: building the route of the longest job and one progress
// measurement on it (target: at most 200 us), and the start-up of "Main" from a saved coupled
// job to the end of its first frame (at most 400 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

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
#include "engine/physics/rigidbody.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/store.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "game/garage/custom.hpp"
#include "game/save/prefs.hpp"
#include "game/scene/init.hpp"
#include "platform/platform_types.hpp"
#include "platform/spline/spline.hpp"

namespace {

using namespace lh;

ComponentRegistry& Registry() { return bench::GameRegistry(); }

// Content is found through the source path compiled into the binary, so the benchmark runs from
// any working directory. This changes process-wide state: RouteBench's destructor and the end of
// BM_StartUpMainCoupledJob clear the resources and reset the content root again.
void UseContent() {
    Log::SetQuiet(true);
    SetContentRoot(std::filesystem::path(LONGHAUL_SOURCE_DIR) / "content");
    Resources::SetRegistry(&Registry());
}

// Opens the store on a new in-memory backend, so every call starts from the values written here
// and not from a player's save on disk. It must run before StartMain, as the scene is to start
// from these values.
void SaveCoupledJob(std::string_view from, std::string_view to) {
    Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    Prefs::SetFirstRun(false);
    Prefs::Job::SetJobID(1);
    Prefs::Job::SetName("CurtainSide");
    Prefs::Job::SetFrom(from);
    Prefs::Job::SetTo(to);
    Prefs::Job::SetReward(5000);
    Prefs::Job::SetKm(900);
    Prefs::SetIsTrailerContacted(true);
    Prefs::SetLastPosition({10, 1, 10});
}

// "Main" loaded with the controller on its camera, as the game starts it.
Init* StartMain(SceneManager& manager, MainLoop& loop) {
    SceneManager::LoadScene("Main");
    manager.Flush();
    GameObject* camera = FindIncludingHidden("Main Camera");
    if (!camera) return nullptr;
    Init* init = camera->GetComponent<Init>();
    if (!init) {
        // The batch stays open until the end of this block, so setMobileButtons is already set
        // when it closes. An Init that came with the scene is used with its own settings.
        Scene::LifecycleBatch batch(*Scene::Active());
        init = camera->AddComponent<Init>();
        init->setMobileButtons = true;
    }
    loop.Step(0.02f);
    return init;
}

// Sums the splines of the path's direct children. A child without a spline adds nothing, and a
// missing path gives 0.
float RouteLength(const Init& init) {
    float total = 0;
    if (!init._navPath) return 0;
    for (Transform* piece : init._navPath->transform().children()) {
        if (auto* spline = piece->gameObject().GetComponent<Spline>()) total += spline->length();
    }
    return total;
}

// The job whose route is longest.
std::pair<std::string, std::string> LongestJob(Init& init, Scene& scene) {
    std::pair<std::string, std::string> best;
    // Starting below zero lets the first pair win even if its route measures 0. The strict
    // comparison below keeps the earlier pair on a tie.
    float bestLength = -1;
    // Both directions of a pair are tried, since A to B and B to A may be built from different
    // pieces: 3 cities would give 6 routes. Each try overwrites the saved From and To, so
    // afterwards they hold the last pair tried, not the longest.
    for (int a = 0; a < Custom::kCityCount; ++a) {
        for (int b = 0; b < Custom::kCityCount; ++b) {
            if (a == b) continue;
            const std::string from(Custom::CityName(static_cast<Custom::Cities>(a)));
            const std::string to(Custom::CityName(static_cast<Custom::Cities>(b)));
            Prefs::Job::SetFrom(from);
            Prefs::Job::SetTo(to);
            init.SetNavigation(true, false);
            if (const float length = RouteLength(init); length > bestLength) {
                bestLength = length;
                best = {from, to};
            }
            // Clears what the rebuild destroyed before the next pair, so that old routes do not
            // pile up during the search.
            scene.FlushDestroyed();
        }
    }
    return best;
}

// A city can hold several spots of the same name, hence the inner loop. The flush belongs inside
// it: Destroy alone leaves the object to be found again, and the loop would not end.
void RemoveParkSpots(Scene& scene) {
    for (int c = 0; c < Custom::kCityCount; ++c) {
        const std::string city(Custom::CityName(static_cast<Custom::Cities>(c)));
        while (GameObject* spot =
                   FindIncludingHidden("Areas/DeliverAreas/" + city + "/ParkSpot(Clone)")) {
            Destroy(spot);
            scene.FlushDestroyed();
        }
    }
}

// Loads "Main" once and picks the longest job for the two route benchmarks. When the scene has no
// camera, init stays null and job empty, so users check init first. init points into the manager's
// scene and must not be used after the manager is reset.
struct RouteBench {
    RouteBench() {
        UseContent();
        SaveCoupledJob("Berlin", "Leipzig");
        // Undoes the coupled state and the job number just saved, before the scene starts, so
        // "Main" opens without a job under way.
        Prefs::SetIsTrailerContacted(false);
        Prefs::Job::SetJobID(0);
        Time::Reset();
        manager = std::make_unique<SceneManager>(&Registry());
        init = StartMain(*manager, loop);
        if (!init) return;
        init->truck->GetComponent<Rigidbody>()->SetKinematic(true);
        job = LongestJob(*init, *manager->scene());
        // The search left its last pair in the store; the winner is written back for the
        // SetNavigation calls of the benchmarks.
        Prefs::Job::SetFrom(job.first);
        Prefs::Job::SetTo(job.second);
    }
    ~RouteBench() {
        // The scene goes first, while the resources and content root it was loaded from are still
        // in place.
        manager.reset();
        Resources::Clear();
        SetContentRoot({});
    }
    // Declared before the manager, so it is destroyed after it and the scene never outlives its
    // physics world.
    PhysicsWorld physics;
    MainLoop loop;
    std::unique_ptr<SceneManager> manager;
    Init* init = nullptr;
    std::pair<std::string, std::string> job;
};

void BM_SetNavigationLongestRoute(benchmark::State& state) {
    RouteBench bench;
    if (!bench.init) {
        state.SkipWithError("Main has no camera");
        return;
    }
    Scene& scene = *bench.manager->scene();
    for (auto _ : state) {
        bench.init->SetNavigation(true, true);
        // Only SetNavigation is timed. The old route and the park spots are removed off the clock,
        // so each iteration starts from a similar scene.
        state.PauseTiming();
        scene.FlushDestroyed();
        RemoveParkSpots(scene);
        state.ResumeTiming();
    }
    state.SetLabel(bench.job.first + " to " + bench.job.second);
    state.counters["pieces"] = static_cast<double>(bench.init->_navPath->transform().childCount());
}
BENCHMARK(BM_SetNavigationLongestRoute)->Unit(benchmark::kMicrosecond);

void BM_ProgressMeasurementLongestRoute(benchmark::State& state) {
    RouteBench bench;
    if (!bench.init) {
        state.SkipWithError("Main has no camera");
        return;
    }
    Init& init = *bench.init;
    init.SetNavigation(true, true);
    init._navPercTotalLength = RouteLength(init);
    // The same distance that SaveCoupledJob stores as the job's kilometres.
    init._percTotatlKm = 900;
    // The truck on the middle piece, every piece before it driven.
    Transform& route = init._navPath->transform();
    // With 9 pieces, middle is 4: pieces 0 to 3 are entered as driven and the truck is put on
    // piece 4.
    const size_t middle = route.childCount() / 2;
    init.navperc.clear();
    for (size_t i = 0; i < middle; ++i) {
        const GameObject& piece = route.GetChild(i)->gameObject();
        init.navperc.push_back({piece.name, true, piece.GetComponent<Spline>()->length()});
    }
    const Transform& piece = *route.GetChild(middle);
    // The truck stands at the piece's middle child, so with 10 children at child 5. The piece
    // needs at least one child.
    init.truck->transform().SetPosition(piece.GetChild(piece.childCount() / 2)->position());
    for (auto _ : state) {
        init.MeasureProgress();
        benchmark::DoNotOptimize(init._navYuzde);
    }
    state.SetLabel(bench.job.first + " to " + bench.job.second);
    state.counters["percent"] = init._navYuzde;
}
BENCHMARK(BM_ProgressMeasurementLongestRoute)->Unit(benchmark::kMicrosecond);

void BM_StartUpMainCoupledJob(benchmark::State& state) {
    UseContent();
    PhysicsWorld physics;
    for (auto _ : state) {
        state.PauseTiming();
        SaveCoupledJob("Munich", "Berlin");
        Time::Reset();
        Screen::Reset();     // a fresh store records the screen again
        Resources::Clear();  // every start reads its resources from disk
        MainLoop loop;
        // Unlike in RouteBench, physics is part of the loop here, so the timed first frame
        // includes it.
        loop.AddSystem(SystemSlot::Physics, &physics);
        auto manager = std::make_unique<SceneManager>(&Registry());
        state.ResumeTiming();
        Init* init = StartMain(*manager, loop);
        state.PauseTiming();
        // Without a restored trailer the run would time a different start, so it is reported as an
        // error.
        if (!init || !init->isTrailer) state.SkipWithError("the coupled job was not restored");
        manager.reset();
        state.ResumeTiming();
    }
    Resources::Clear();
    SetContentRoot({});
}
BENCHMARK(BM_StartUpMainCoupledJob)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
