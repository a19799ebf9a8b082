// Backing a semi-trailer into a depot's spot.
//  - BM_BackOnTheModel: the whole manoeuvre (plan, then the cascade to the spot) on the
//    kinematic rig, from the gate; what the planner and controllers cost.
//  - BM_BackInTheGame: the same in the real game: "Main" loaded as the game loads it, a coupled
//    job to Leipzig restored from saved values, the rig at the gate, the autopilot driving
//    through the controls until the game's check completes. Counts game seconds per second.
// LONGHAUL_BENCH_SHOT=dir also draws the game (offscreen) at the start, when the backing
// begins, halfway in and at the end, to see what was timed: dir/park_<n>.png.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/longhaul/autopilot/control_driver.hpp"
#include "app/longhaul/autopilot/park_manoeuvre.hpp"
#include "app/longhaul/frontend.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/store.hpp"
#include "game/autopilot/park_controller.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace {

using namespace lh;
// Runs the same backing job as a closed loop of pose maths and through full app sessions. In the
// first, the controller's step feeds a speed ramp, and StepRig turns that into the next pose the
// controller sees. In the second, an iteration writes a save into its own directory, reopens it in
// a fresh session, starts the engine by tapping the interface, then hands ParkManoeuvre's steps to
// a ControlDriver acting through the VirtualPlayer, whose Frame advances the session. The save
// must be committed before that second session opens.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = 3.14159265f;

void BM_BackOnTheModel(benchmark::State& state) {
    autopilot::RigGeometry g;
    // The target heading is half a turn from the starting one, so the plan has to turn the rig
    // round as well as move it.
    const autopilot::GroundPose target{{0, 4.1f}, kPi};
    autopilot::RigPose start;
    start.trailerYaw = start.truck.yaw = 0;
    start.truck.at = {0, -66 + g.trailerLength - g.hitchOffset};
    double seconds = 0;
    for (auto _ : state) {
        // Built anew in each iteration, so the timed work includes planning as well as control.
        autopilot::ParkController controller(autopilot::PlanPark(start, g, target), g);
        autopilot::RigPose rig = start;
        float speed = 0;
        int frames = 0;
        // A run that neither finishes nor fails stops after 18,000 frames, 300 simulated seconds.
        while (controller.phase() != autopilot::ParkPhase::Done &&
               controller.phase() != autopilot::ParkPhase::Failed && frames < 60 * 300) {
            const autopilot::ParkStep step = controller.Step(rig, speed);
            // Speed moves towards the request by at most 2 * kDt a frame, so going from 0 to -1
            // takes 30 frames. The rig moves at this ramped speed, and the controller is given it
            // on the next frame.
            speed += std::clamp(step.speed - speed, -2 * kDt, 2 * kDt);
            rig = autopilot::StepRig(rig, g, step.steer, speed, kDt);
            ++frames;
        }
        benchmark::DoNotOptimize(rig);
        seconds += frames * kDt;
    }
    state.counters["game_s"] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BackOnTheModel)->Unit(benchmark::kMicrosecond);

// Time and Screen are process-wide, so they are reset before the session is built; a benchmark
// iteration opens two sessions in a row.
std::unique_ptr<app::Session> OpenSession(const std::filesystem::path& dir) {
    Time::Reset();
    Screen::Reset();
    return std::make_unique<app::Session>(app::Session::Options{.dataDir = dir.string(),
                                                                .firstScene = "Main",
                                                                .registerTypes = RegisterGameTypes,
                                                                .advanceAudio = true});
}

// Takes two frames, one with the finger down and one after it lifts, so the game sees both states.
// A path with no screen position returns without running a frame, so callers that wait must
// advance the game themselves.
void Tap(app::VirtualPlayer& player, app::Session& session, std::string_view path) {
    const auto at = app::VirtualPlayer::ScreenCentreOf(path);
    if (!at) return;
    player.TouchDown(app::VirtualPlayer::kFinger, *at);
    player.Frame(session, kDt);
    player.TouchUp(app::VirtualPlayer::kFinger, *at);
    player.Frame(session, kDt);
}

// Makes up to 2,400 passes, closing the tutorial page and pressing the start button whenever they
// are found. The plain frame at the end of a pass keeps the game moving when there was nothing to
// tap. Returns false if the engine never runs.
bool StartEngine(app::VirtualPlayer& player, app::Session& session) {
    for (int i = 0; i < 60 * 40; ++i) {
        const VehicleController* truck = FindPlayerTruck();
        if (truck && truck->engineRunning) {
            for (int k = 0; k < 240; ++k) player.Frame(session, kDt);  // the controls fly in
            return true;
        }
        if (GameObject::Find("UI/Tutorial(Clone)/Start/Page1/Close"))
            Tap(player, session, "UI/Tutorial(Clone)/Start/Page1/Close");
        if (GameObject::Find("UI/StartEngine")) Tap(player, session, "UI/StartEngine");
        player.Frame(session, kDt);
    }
    return false;
}

// A coupled job to `depot`, the truck 6 m before its gate facing in, the trailer behind.
void SaveJobAtTheGate(const std::filesystem::path& dir, const std::string& depot) {
    // These outlive the block below because the yard's pose can only be read from a loaded scene,
    // and that session has to be gone before the store is opened for writing in the same
    // directory.
    Vector3 at;
    Quaternion inward;
    {
        auto session = OpenSession(dir);
        app::VirtualPlayer player(1280, 720);
        player.Frame(*session, kDt);
        GameObject* yard = FindIncludingHidden("Areas/DeliverAreas/" + depot);
        // An unknown depot leaves the directory without a saved job.
        if (!yard) return;
        inward = yard->transform().rotation();
        // The yard's local +z is the way in, so the truck goes 46 units back along it: an
        // unrotated yard at the origin puts it at z = -46.
        const Vector3 in = inward * Vector3(0, 0, 1);
        at = yard->transform().position() - in * 46.0f;
        session->Quit();
    }
    OpenStoreAt(dir);
    Prefs::SetFirstRun(false);
    Prefs::SetTruckBought("Renault");
    Prefs::SetTruckBought("CurtainSide");
    Prefs::Job::SetJobID(7);
    Prefs::Job::SetName("CurtainSide");
    Prefs::Job::SetFrom("Berlin");
    Prefs::Job::SetTo(depot);
    Prefs::Job::SetReward(2000);
    Prefs::Job::SetKm(100);
    Prefs::SetIsTrailerContacted(true);
    Prefs::SetLastPosition({at.x, 0.3f, at.z});
    Prefs::SetLastRotation(inward);
    // The same rotation as the truck's, so the rig starts straight.
    Prefs::SetLastTrailerRotation(inward);
    Store::Instance().Commit();
}

void BM_BackInTheGame(benchmark::State& state) {
    Log::SetQuiet(true);
    const char* shots = std::getenv("LONGHAUL_BENCH_SHOT");
    std::unique_ptr<app::Frontend> frontend;
    if (shots) {
        frontend = std::make_unique<app::Frontend>();
        app::Frontend::Options options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.hidden = true;
        options.audio = false;
        // Without a working frontend the benchmark still runs; shoot then does nothing.
        if (!frontend->Init(options)) frontend.reset();
    }
    double gameSeconds = 0, realSeconds = 0;
    int done = 0, run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The process id and run number keep parallel processes and successive iterations apart; a
        // leftover directory of the same name is emptied first.
        const auto dir =
            std::filesystem::temp_directory_path() /
            ("longhaul-bench-park-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
        std::filesystem::remove_all(dir);
        SaveJobAtTheGate(dir, "Leipzig");
        auto session = OpenSession(dir);
        app::VirtualPlayer player(1280, 720);
        const bool started = StartEngine(player, *session);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the engine did not start");
            break;
        }
        app::ControlDriver driver(player);
        app::ParkManoeuvre park;
        park.Begin(app::LookAtRig(), app::LookAtSpot());
        int frames = 0, shot = 0;
        // Pictures are numbered in the order taken, not by stage: if backing never begins, the
        // final one is park_1.png.
        const auto shoot = [&] {
            if (!frontend) return;
            frontend->Draw(session->scene(), Time::realtimeSinceStartup());
            app::WritePng(std::string(shots) + "/park_" + std::to_string(shot++) + ".png",
                          frontend->ReadPixels());
        };
        shoot();
        bool backing = false, halfway = false;
        const auto t0 = std::chrono::steady_clock::now();
        while (park.state() == app::ParkManoeuvre::State::Driving && frames < 60 * 320) {
            // One view of the rig serves both the manoeuvre and the driver, so they act on the
            // same moment; the frame after them carries the controls into the game.
            const app::RigView rig = app::LookAtRig();
            driver.Drive(park.Step(rig, kDt), rig);
            player.Frame(*session, kDt);
            ++frames;
            // With no controller yet, Failed merely stands for "not reversing"; the loop's end
            // depends on the manoeuvre's own state.
            const auto phase =
                park.controller() ? park.controller()->phase() : autopilot::ParkPhase::Failed;
            if (!backing && phase == autopilot::ParkPhase::Reverse) {
                backing = true;
                state.PauseTiming();
                shoot();
                state.ResumeTiming();
            }
            // The slider appearing in the parking interface marks halfway, and counts only once
            // backing has begun.
            if (backing && !halfway && GameObject::Find("UI/Autopark/Bg/Slider")) {
                halfway = true;
                state.PauseTiming();
                shoot();
                state.ResumeTiming();
            }
        }
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        driver.LetGo();
        // Half a second for the released controls to take effect before the last picture. These
        // frames are in neither gameSeconds nor realSeconds.
        for (int k = 0; k < 30; ++k) player.Frame(*session, kDt);
        shoot();
        gameSeconds += frames * kDt;
        done += park.state() == app::ParkManoeuvre::State::Done;
        state.PauseTiming();
        // The session is closed and destroyed before its data directory is removed.
        session->Quit();
        session.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    // 60 game seconds driven in 2 real ones read as 30; the guard covers a run skipped before any
    // driving.
    state.counters["x_realtime"] = realSeconds > 0 ? gameSeconds / realSeconds : 0;
    state.counters["parked"] = done;
}
BENCHMARK(BM_BackInTheGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
