// The real driving scene, end to end: "Main" loaded as the game loads it, a coupled job
// restored from saved values, the engine started through the intro, the truck driven along
// the Berlin-Leipzig motorway at 80 km/h by the built-in path-following driver, traffic on.
// Frames are timed one by one; a plain Bullet world holding the same shapes is stepped on the
// same frames, so the ratio says what the game and our layer cost on top of Bullet.
//
//     bench_real_scene [cars...]      (default: 0 10 40 100 200)
//
// BENCH_SLOWEST=N lists the N slowest frames with their physics time, steps and allocations;
// BENCH_TRACE_ALLOCS=N prints the stacks of the first N allocations in measured frames.
//
// The first row is the game as shipped (40 cars, the spawner's own spacing, which fills
// only about 25 places around the truck); the scaling rows pack traffic closer (6 m
// spacing, more attempts a step) so that the count asked for is reached. The machine is
// shared: besides wall time, frames and Bullet steps are timed in this thread's CPU time,
// which the other builds do not inflate, and the ratio is taken from those.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <execinfo.h>
#include <unistd.h>

#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/bare_mirror.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/store.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/game_types.hpp"
#include "game/save/prefs.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

// Replacing the global allocator pairs malloc with operator delete by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every allocation of the program is counted, to find those of a steady frame. With
// BENCH_TRACE_ALLOCS set, the first few in measured frames print their call stacks.
namespace {
std::atomic<long> allocations{0};
std::atomic<int> tracesLeft{0};
thread_local bool tracing = false;
void Trace() {
    if (tracing || tracesLeft.load(std::memory_order_relaxed) <= 0) return;
    tracing = true;
    --tracesLeft;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kLine[] = "---- allocation in a steady frame\n";
    if (write(2, kLine, sizeof kLine - 1) < 0) {
    }
    backtrace_symbols_fd(frames, n, 2);
    tracing = false;
}
}  // namespace
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace lh;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 1800;  // 30 s: up to speed, traffic spawned around
constexpr int kFrames = 3000;
constexpr float kKmh = 80;
constexpr const char* kRoad = "Map/BerlinLeipzigRoad/Traffic";
constexpr float kStartAlong = 60;  // metres from the motorway's start

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

struct Result {
    int cars = 0, activeCars = 0;
    bool dense = false;
    double cpuP50 = 0, cpuP99 = 0, cpuMean = 0, bareCpuMean = 0;
    double p50 = 0, p99 = 0, max = 0, mean = 0;
    double bareMean = 0, barePerStep = 0, ourPhysicsPerStep = 0;
    double allocsPerFrame = 0;
    long steadyFramesWithAllocs = 0;
    int pairs = 0, barePairs = 0;
    float kmh = 0;
};

// What a frame held, for BENCH_SLOWEST: which frames make the tail.
struct FrameNote {
    double cpuUs, physicsUs;
    int steps;
    long allocs;
    int index;
};

void PrintSlowest(std::vector<FrameNote> notes, int count) {
    std::sort(notes.begin(), notes.end(),
              [](const FrameNote& a, const FrameNote& b) { return a.cpuUs > b.cpuUs; });
    std::printf("slowest frames: cpu us, physics us, steps, allocations, frame\n");
    for (int i = 0; i < count && i < static_cast<int>(notes.size()); ++i) {
        const FrameNote& n = notes[i];
        std::printf("  %7.1f %7.1f %d %4ld %5d\n", n.cpuUs, n.physicsUs, n.steps, n.allocs,
                    n.index);
    }
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::filesystem::path FreshDataDir(int run) {
    auto dir = std::filesystem::temp_directory_path() /
               ("longhaul-bench-real-" + std::to_string(::getpid()) + "-" + std::to_string(run));
    std::filesystem::remove_all(dir);
    return dir;
}

std::unique_ptr<app::Session> OpenSession(const std::filesystem::path& dir) {
    Time::Reset();
    Screen::Reset();
    return std::make_unique<app::Session>(app::Session::Options{.dataDir = dir.string(),
                                                                .firstScene = "Main",
                                                                .registerTypes = RegisterGameTypes,
                                                                .advanceAudio = true});
}

TrafficRoad* Motorway() {
    GameObject* road = FindIncludingHidden(kRoad);
    if (!road) return nullptr;
    if (auto* r = road->GetComponent<TrafficRoad>()) return r;
    return road->GetComponentInChildren<TrafficRoad>(true);
}

// Up the motorway's first lane and back down the other way, round and round.
std::vector<Vector3> MotorwayLoop(const TrafficRoad& road) {
    std::vector<Vector3> points;
    const float length = road.spline()->length();
    const int back = road.forwardLanes < road.laneCount() ? road.forwardLanes : 0;
    Vector3 p;
    Quaternion q;
    for (float d = kStartAlong; d < length - 20; d += 20) {
        road.LanePose(0, d, p, q);
        points.push_back(p);
    }
    for (float d = length - 20; d > kStartAlong; d -= 20) {
        road.LanePose(back, d, p, q);
        points.push_back(p);
    }
    return points;
}

bool Tap(app::VirtualPlayer& player, app::Session& session, std::string_view path) {
    const auto at = app::VirtualPlayer::ScreenCentreOf(path);
    if (!at) return false;
    player.TouchDown(app::VirtualPlayer::kFinger, *at);
    player.Frame(session, kDt);
    player.TouchUp(app::VirtualPlayer::kFinger, *at);
    player.Frame(session, kDt);
    return true;
}

bool StartEngine(app::VirtualPlayer& player, app::Session& session) {
    for (int i = 0; i < 60 * 40; ++i) {
        const VehicleController* truck = FindPlayerTruck();
        if (truck && truck->canControl && truck->engineRunning) return true;
        if (GameObject::Find("UI/Tutorial(Clone)/Start/Page1/Close"))
            Tap(player, session, "UI/Tutorial(Clone)/Start/Page1/Close");
        if (GameObject::Find("UI/StartEngine")) Tap(player, session, "UI/StartEngine");
        player.Frame(session, kDt);
    }
    return false;
}

int ActiveCars() {
    GameObject* container = GameObject::Find(TrafficSpawner::kContainerName);
    return container ? static_cast<int>(container->GetComponentsInChildren<TrafficCar>().size())
                     : 0;
}

bool Run(int cars, bool dense, int run, Result& out) {
    out.cars = cars;
    out.dense = dense;
    const auto dir = FreshDataDir(run);
    // Where the motorway starts, from a first look at the scene.
    Vector3 from;
    Quaternion facing;
    float length = 0;
    {
        auto session = OpenSession(dir);
        app::VirtualPlayer player(1280, 720);
        player.Frame(*session, kDt);
        player.Frame(*session, kDt);
        const TrafficRoad* road = Motorway();
        if (!road || !road->spline()) {
            std::fprintf(stderr, "no motorway at %s\n", kRoad);
            return false;
        }
        road->LanePose(0, kStartAlong, from, facing);
        length = road->spline()->length();
        session->Quit();
    }
    // A coupled job, saved on the motorway as a player who stopped there left it.
    OpenStoreAt(dir);
    Prefs::Job::SetJobID(3);
    Prefs::Job::SetName("CurtainSide");
    Prefs::Job::SetFrom("Berlin");
    Prefs::Job::SetTo("Leipzig");
    Prefs::Job::SetReward(2500);
    Prefs::Job::SetKm(190);
    Prefs::SetIsTrailerContacted(true);
    Prefs::SetCurrentCity("Berlin");
    Prefs::SetLastPosition({from.x, 0.3f, from.z});
    Prefs::SetLastRotation(facing);
    Store::Instance().Commit();

    auto session = OpenSession(dir);
    app::VirtualPlayer player(1280, 720);
    for (TrafficSpawner* spawner : session->scene().FindObjectsOfType<TrafficSpawner>(true)) {
        spawner->maxCars = cars;
        if (dense) {
            spawner->minSpawnSpacing = 6;
            spawner->spawnRadiusMin = 40;
            spawner->spawnAttemptsPerStep = 8;
        }
    }
    if (!StartEngine(player, *session)) {
        std::fprintf(stderr, "the engine never started\n");
        return false;
    }
    VehicleController* truck = FindPlayerTruck();
    truck->aiDriver.SetPath(MotorwayLoop(*Motorway()), kKmh, true);
    truck->AIController = true;
    const bool verbose = std::getenv("BENCH_VERBOSE") != nullptr;
    if (verbose)
        std::printf("path of %zu points, road %.0f m, from (%.1f %.1f %.1f)\n",
                    truck->aiDriver.path().size(), length, from.x, from.y, from.z);
    for (int i = 0; i < kWarmupFrames; ++i) {
        player.Frame(*session, kDt);
        if (verbose && i % 300 == 0) {
            const Vector3 at = truck->transform().position();
            std::printf("warm-up %d: %.1f km/h, segment %zu%s, at (%.1f %.1f %.1f)\n", i,
                        truck->speed, truck->aiDriver.segment(),
                        truck->aiDriver.finished() ? ", finished" : "", at.x, at.y, at.z);
        }
    }

    PhysicsWorld& ours = *PhysicsWorld::Instance();
    BareMirror bare(ours);
    bare.Follow();
    bare.Step(0.02f);
    if (const char* n = std::getenv("BENCH_TRACE_ALLOCS")) tracesLeft = std::atoi(n);
    std::vector<double> frames, bareFrames, cpuFrames;
    std::vector<FrameNote> notes;
    notes.reserve(kFrames);
    frames.reserve(kFrames);
    bareFrames.reserve(kFrames);
    cpuFrames.reserve(kFrames);
    double bareCpu = 0;
    long allocs = 0;
    double physicsSeconds = 0;
    int64_t steps = 0;
    for (int i = 0; i < kFrames; ++i) {
        const int64_t before = ours.stepCount();
        const long allocsBefore = allocations.load(std::memory_order_relaxed);
        const double c0 = ThreadMicros();
        const auto t0 = Clock::now();
        player.Frame(*session, kDt);
        const auto t1 = Clock::now();
        cpuFrames.push_back(ThreadMicros() - c0);
        const int traces = tracesLeft.exchange(0);
        const long frameAllocs = allocations.load(std::memory_order_relaxed) - allocsBefore;
        allocs += frameAllocs;
        if (frameAllocs > 0) ++out.steadyFramesWithAllocs;
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        physicsSeconds += session->lastPhysicsSeconds();
        // The bare world steps as often as ours did in this frame.
        double bareUs = 0;
        for (int64_t s = before; s < ours.stepCount(); ++s) {
            bare.Follow();
            const double bc0 = ThreadMicros();
            const auto b0 = Clock::now();
            bare.Step(0.02f);
            bareUs += std::chrono::duration<double, std::micro>(Clock::now() - b0).count();
            bareCpu += ThreadMicros() - bc0;
            ++steps;
        }
        bareFrames.push_back(bareUs);
        notes.push_back({cpuFrames.back(), session->lastPhysicsSeconds() * 1e6,
                         static_cast<int>(ours.stepCount() - before), frameAllocs, i});
        tracesLeft = traces;
    }
    tracesLeft = 0;
    if (const char* n = std::getenv("BENCH_SLOWEST")) PrintSlowest(notes, std::atoi(n));
    out.p50 = Percentile(frames, 0.5);
    out.p99 = Percentile(frames, 0.99);
    out.max = *std::max_element(frames.begin(), frames.end());
    for (double f : frames) out.mean += f / kFrames;
    out.cpuP50 = Percentile(cpuFrames, 0.5);
    out.cpuP99 = Percentile(cpuFrames, 0.99);
    for (double f : cpuFrames) out.cpuMean += f / kFrames;
    out.bareCpuMean = bareCpu / kFrames;
    for (double f : bareFrames) out.bareMean += f / kFrames;
    out.barePerStep = steps ? out.bareMean * kFrames / static_cast<double>(steps) : 0;
    out.ourPhysicsPerStep = steps ? physicsSeconds * 1e6 / static_cast<double>(steps) : 0;
    out.allocsPerFrame = static_cast<double>(allocs) / kFrames;
    out.pairs = ours.broadphasePairCount();
    out.barePairs = bare.broadphasePairCount();
    out.activeCars = ActiveCars();
    out.kmh = truck->speed;
    session->Quit();
    std::filesystem::remove_all(dir);
    return true;
}

std::string LoadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "?";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f", load[0], load[1], load[2]);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder before anything is traced
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    std::printf("Main on the motorway at %.0f km/h, coupled; %d frames of %.1f ms after %d\n", kKmh,
                kFrames, kDt * 1000, kWarmupFrames);
    std::printf(
        "wall: p50/p99/max/mean us; cpu: this thread's p50/p99/mean us; bare: Bullet's "
        "cpu us a frame; ratio = cpu mean / bare\n");
    std::printf("%-6s %5s %6s %7s %7s %7s %7s | %7s %7s %7s %7s %6s | %6s %5s %6s %5s %5s  %s\n",
                "spawn", "cars", "active", "p50", "p99", "max", "mean", "c-p50", "c-p99", "c-mean",
                "bare", "ratio", "allocs", "a-frm", "pairs", "bare", "km/h", "load");
    struct Row {
        int cars;
        bool dense;
    };
    std::vector<Row> rows;
    if (counts.empty()) {
        rows.push_back({40, false});
        for (int n : {0, 10, 40, 100, 200}) rows.push_back({n, true});
    } else {
        for (int n : counts) rows.push_back({n, std::getenv("BENCH_DENSE") != nullptr});
    }
    std::vector<Result> dense;
    for (size_t i = 0; i < rows.size(); ++i) {
        Result r;
        if (!Run(rows[i].cars, rows[i].dense, static_cast<int>(i), r)) return 1;
        if (r.dense) dense.push_back(r);
        std::printf(
            "%-6s %5d %6d %7.1f %7.1f %7.1f %7.1f | %7.1f %7.1f %7.1f %7.1f %6.2f | %6.2f "
            "%5ld %6d %5d %5.1f  %s\n",
            r.dense ? "dense" : "game", r.cars, r.activeCars, r.p50, r.p99, r.max, r.mean, r.cpuP50,
            r.cpuP99, r.cpuMean, r.bareCpuMean, r.bareCpuMean > 0 ? r.cpuMean / r.bareCpuMean : 0.0,
            r.allocsPerFrame, r.steadyFramesWithAllocs, r.pairs, r.barePairs, r.kmh,
            LoadAverage().c_str());
        std::fflush(stdout);
    }
    // Cost of a car: the slope of the cpu mean over the dense rows.
    if (dense.size() >= 2 && dense.back().activeCars > dense.front().activeCars) {
        const Result& a = dense.front();
        const Result& b = dense.back();
        std::printf("per extra car: %.2f us of cpu a frame (%.2f us of it Bullet's)\n",
                    (b.cpuMean - a.cpuMean) / (b.activeCars - a.activeCars),
                    (b.bareCpuMean - a.bareCpuMean) / (b.activeCars - a.activeCars));
    }
    return 0;
}
