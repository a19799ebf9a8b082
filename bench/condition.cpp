// Road assistance's search for the nearest point of a long route (every control point of
// every piece, as a rescue from the middle of nowhere does it), and a station's offer being
// written into the service panel.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/culture.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/condition/rescue_targets.hpp"
#include "game/condition/video_button.hpp"
#include "platform/spline/spline.hpp"

namespace {

using namespace lh;

// A route as long as the longest job: pieces of 120-unit point spacing, end to end.
void BM_NearestRoutePoint(benchmark::State& state) {
    Log::SetQuiet(true);
    Scene scene("Main");
    Scene::SetActive(&scene);
    GameObject* route = scene.CreateGameObject("NavigationPath");
    // The benchmark argument is the number of pieces, so 10 gives 600 control points and 60 gives
    // 3600.
    const int pieces = static_cast<int>(state.range(0));
    constexpr int kPointsPerPiece = 60;
    for (int p = 0; p < pieces; ++p) {
        GameObject* piece = scene.CreateGameObject("Road" + std::to_string(p), &route->transform());
        piece->AddComponent<Spline>();
        for (int i = 0; i < kPointsPerPiece; ++i) {
            GameObject* point = scene.CreateGameObject(std::to_string(i), &piece->transform());
            // The point number runs on across pieces, so the spacing holds over the joins: piece 0
            // ends at x = 7080 and piece 1 starts at 7200. The z offset steps through 0, 40 and 80
            // by piece.
            point->transform().SetPosition(
                {120.0f * (p * kPointsPerPiece + i), 0.3f, 40.0f * (p % 3)});
        }
    }
    // Well off the route: the nearest control point is number 43 of piece 1, at x = 12360 and z =
    // 40, so it exists for both arguments.
    const Vector3 stuck(12345, 0, 300);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rescue_targets::NearestRoutePoint(stuck).point);
    }
    // Counts control points rather than searches, which lets the rates of the two route lengths be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * pieces * kPointsPerPiece);
    // The scene is a local destroyed on return, so the global pointer to it must be cleared first.
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_NearestRoutePoint)->Arg(10)->Arg(60);

// Builds the panel, dashboard, station and truck by hand, then calls the trigger handlers directly
// with no physics step, so only their work is timed.
void BM_StationOffer(benchmark::State& state) {
    Log::SetQuiet(true);
    Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    Culture::SetCurrent(Culture::English());
    Scene scene("Main");
    Scene::SetActive(&scene);
    GameObject* ui = scene.CreateGameObject("UI");
    GameObject* panel = scene.CreateGameObject("RepairGas", &ui->transform());
    GameObject* bg = scene.CreateGameObject("Bg", &panel->transform());
    scene.CreateGameObject("Text", &bg->transform())->AddComponent<Text>();
    for (const char* name : {"Pay", "Watch"}) {
        GameObject* button = scene.CreateGameObject(name, &bg->transform());
        button->AddComponent<Button>();
        scene.CreateGameObject("Text", &button->transform())->AddComponent<Text>();
    }
    // Only Watch gets this component; Pay stays a plain button.
    bg->transform().Find("Watch")->gameObject().AddComponent<VideoButton>();
    GameObject* dash = scene.CreateGameObject("DashBoard", &ui->transform());
    GameObject* fuel = scene.CreateGameObject("Fuel", &dash->transform());
    scene.CreateGameObject("Radial", &fuel->transform())
        ->AddComponent<Image>()
        ->SetFillAmount(0.4f);
    GameObject* zone = scene.CreateGameObject("Gas");
    auto* station = zone->AddComponent<RepairAndGas>();
    station->price = 1.3f;
    GameObject* truck = scene.CreateGameObject("PlayerTraffic");
    truck->tag = "PlayerTraffic";
    auto* traffic = truck->AddComponent<BoxCollider>();
    for (auto _ : state) {
        station->OnTriggerEnter(*traffic);
        // Leaving is timed along with entering, and it lets the next iteration enter again with
        // the same collider.
        station->OnTriggerExit(*traffic);
    }
    Scene::SetActive(nullptr);
    // The culture is process-wide, so it is put back for whatever runs next.
    Culture::ResetCurrent();
}
BENCHMARK(BM_StationOffer);

}  // namespace

BENCHMARK_MAIN();
