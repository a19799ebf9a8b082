// Frames per second of the desktop front-end at 1280x720.
//
// BM_MainScene is the real thing: "Main" loaded as the game loads it, a coupled job restored
// on the Berlin-Leipzig motorway at noon, the engine started through the intro, the truck
// driven up the motorway by the path-following driver at 80 km/h, traffic on, the saved
// quality preset "Low" or "High". Beside the frame rate it reports the draw calls and
// triangles of a frame and the time of each pass (shadow map, cameras into textures, opaque,
// sky, transparent, post effects, UI and the gathering of the frame); the passes are timed on
// every eighth frame, each closed by glFinish, and those frames are left out of the rate.
// Its second argument 1 stands the truck in the Berlin yard at 23:00 instead, where the game
// starts: the street lamps light the ground and the town's windows glow. It also reports the
// process's resident memory at the end (bench_resident has the windowed game's own figure).
//
// BM_DrivingFrame is a scene shaped like the driving scene, kept for comparison with older
// figures: a road ribbon through a field of buildings and trees, the game's own Volvo and
// curtain-side trailer as the garage shows them (their models without their physics; three
// boxes when the content cannot be read) with the headlights and their pool on the road,
// street lamps, the sun, and a dashboard panel. "Low" and "High" follow the quality levels of
// those names (High adds the sun's shadows, bloom, colour grading and rain).
//
// Each frame ends with glFinish, so the figures are what the GPU (llvmpipe here) delivers.
// LONGHAUL_BENCH_SHOT=dir writes the last frame of each case there, to see what was timed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/longhaul/frontend.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/session.hpp"
#include "bench/support/game_registry.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/procedural_mesh.hpp"
#include "engine/render/projector.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/shader.hpp"
#include "engine/render/texture.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/environment/weather_ravo.hpp"
#include "game/game_types.hpp"
#include "game/garage/display_model.hpp"
#include "game/save/prefs.hpp"
#include "platform/effects/post_processing.hpp"
#include "platform/effects/rain_effect.hpp"
#include "platform/sky/date_time.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace {

using namespace lh;
using Clock = std::chrono::steady_clock;

constexpr float kRoadLength = 2000;

Vector3 RoadPoint(float z) { return {std::sin(z / 180.0f) * 60.0f, 0.02f, z}; }

std::shared_ptr<Material> MakeMaterial(const char* shader, Color colour, float gloss = 0.3f) {
    auto m = std::make_shared<Material>(Shader::Find(shader));
    m->SetColor(colour);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

GameObject* Place(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material, Vector3 at, Transform* parent = nullptr) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
}

void BuildWorld(Scene& scene) {
    auto asphalt = MakeMaterial("Standard", Color{0.22f, 0.22f, 0.24f, 1}, 0.2f);
    auto noise = std::make_shared<Texture>("Asphalt", 64, 64);
    noise->pixels.resize(64 * 64 * 4);
    for (size_t i = 0; i < noise->pixels.size(); ++i) {
        noise->pixels[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(110 + (i * 7919 % 37));
    }
    asphalt->SetTexture("_DetailAlbedoMap", noise);
    std::vector<Vector3> path;
    for (float z = -100; z <= kRoadLength; z += 5) path.push_back(RoadPoint(z));
    Place(scene, "Road", MakeRibbon(path, 9), asphalt, {0, 0, 0});
    Place(scene, "Ground", MakePlane(2400, 2400, 8, 8),
          MakeMaterial("Mobile/Diffuse", Color{0.3f, 0.45f, 0.25f, 1}), {0, 0, kRoadLength / 2});

    auto building = MakeBox(Vector3(12, 16, 12));
    auto house = MakeBox(Vector3(8, 6, 9));
    auto trunk = MakeCylinder(0.4f, 4, 8);
    auto crown = MakeBox(Vector3(3, 3, 3));
    std::shared_ptr<Material> walls[3] = {
        MakeMaterial("Standard", Color{0.7f, 0.68f, 0.62f, 1}),
        MakeMaterial("Standard (Specular setup)", Color{0.55f, 0.3f, 0.25f, 1}),
        MakeMaterial("Legacy Shaders/Diffuse", Color{0.8f, 0.8f, 0.85f, 1}),
    };
    auto bark = MakeMaterial("Mobile/Diffuse", Color{0.35f, 0.25f, 0.15f, 1});
    auto leaves = MakeMaterial("Mobile/Diffuse", Color{0.15f, 0.4f, 0.12f, 1});
    GameObject* world = scene.CreateGameObject("World");
    int n = 0;
    for (float z = 0; z < kRoadLength; z += 10, ++n) {
        const Vector3 road = RoadPoint(z);
        for (float side : {-1.0f, 1.0f}) {
            const bool big = n % 3 == 0;
            Place(scene, "Building", big ? building : house, walls[n % 3],
                  road + Vector3(side * (big ? 24.0f : 18.0f), big ? 8.0f : 3.0f, 0),
                  &world->transform());
            const Vector3 tree = road + Vector3(side * 10.5f, 0, 5);
            Place(scene, "Trunk", trunk, bark, tree + Vector3(0, 2, 0), &world->transform());
            Place(scene, "Crown", crown, leaves, tree + Vector3(0, 5, 0), &world->transform());
        }
        if (n % 10 == 0) {  // a street lamp every 100 m
            GameObject* lamp = scene.CreateGameObject("Lamp", &world->transform());
            lamp->transform().SetPosition(road + Vector3(6, 6, 0));
            auto* light = lamp->AddComponent<Light>();
            light->type = LightType::Point;
            light->range = 18;
            light->color = Color{1, 0.85f, 0.6f, 1};
        }
    }
    // Physics: the ground and a stack of crates that settle and sleep, like scenery props.
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(400, 1, 4000));
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    for (int i = 0; i < 20; ++i) {
        GameObject* crate =
            Place(scene, "Crate", MakeBox(Vector3(1, 1, 1)), walls[0],
                  Vector3(4 + (i % 4) * 1.1f, 0.5f + static_cast<float>(i / 4), 30));
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>()->SetMass(50);
    }
}

// The truck and trailer the game draws, coupled as on the road.
bool PlaceGameTruck(GameObject& truck) {
    Resources::SetRegistry(&bench::GameRegistry());
    const auto tractor = Resources::Load("Truck/Volvo");
    const auto trailer = Resources::Load("Trailer/CurtainSide");
    Transform* fifthWheel =
        tractor ? tractor->root().transform().Find("Static/ConnectPoint") : nullptr;
    Transform* kingpin =
        trailer ? trailer->root().transform().Find("Static/ConnectPoint") : nullptr;
    if (!fifthWheel || !kingpin) return false;
    BuildDisplayModel(tractor->root(), &truck.transform(), "Volvo", 0, true);
    GameObject* towed = BuildDisplayModel(trailer->root(), &truck.transform(), "Trailer", 0, true);
    if (towed)
        towed->transform().SetLocalPosition(fifthWheel->localPosition() - kingpin->localPosition());
    return true;
}

GameObject* BuildTruck(Scene& scene) {
    GameObject* truck = scene.CreateGameObject("Truck");
    truck->tag = "Player";
    if (!PlaceGameTruck(*truck)) {
        auto paint = MakeMaterial("Standard", Color{0.8f, 0.1f, 0.1f, 1}, 0.8f);
        auto dark = MakeMaterial("Standard", Color{0.1f, 0.1f, 0.1f, 1});
        Place(scene, "Cab", MakeBox(Vector3(2.5f, 3, 2.4f)), paint, {0, 2, 2}, &truck->transform());
        Place(scene, "Chassis", MakeBox(Vector3(2.4f, 0.6f, 8)), dark, {0, 0.8f, -1},
              &truck->transform());
        Place(scene, "Trailer", MakeBox(Vector3(2.5f, 3.2f, 12)),
              MakeMaterial("Standard", {0.9f, 0.9f, 0.9f, 1}), {0, 2.5f, -8}, &truck->transform());
    }
    for (float x : {-0.9f, 0.9f}) {
        GameObject* head = scene.CreateGameObject("HeadLight", &truck->transform());
        head->transform().SetLocalPosition({x, 1.2f, 3.3f});
        head->transform().SetLocalRotation(Euler(10, 0, 0));
        auto* light = head->AddComponent<Light>();
        light->type = LightType::Spot;
        light->range = 50;
        light->spotAngle = 70;
        light->intensity = 2;
    }
    GameObject* pool = scene.CreateGameObject("Projector", &truck->transform());
    pool->transform().SetLocalPosition({0, 1.0f, 3.3f});
    pool->transform().SetLocalRotation(Euler(10, 0, 0));
    auto* projector = pool->AddComponent<Projector>();
    projector->material = MakeMaterial("Projector/Light", Color{1, 0.95f, 0.8f, 1});
    projector->farClipPlane = 50;
    projector->fieldOfView = 70;
    projector->aspectRatio = 1.6f;
    return truck;
}

void BuildDashboard(Scene& scene) {
    GameObject* ui = scene.CreateGameObject("UI");
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Canvas>();
    const auto element = [&](const char* name, GameObject* parent, Vector2 at, Vector2 size) {
        GameObject* o = scene.CreateGameObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(at);
        return o;
    };
    GameObject* dash = element("DashBoard", ui, {0, -300}, {1280, 120});
    dash->AddComponent<Image>()->color = Color{0.05f, 0.06f, 0.08f, 0.75f};
    for (int i = 0; i < 3; ++i) {
        GameObject* gauge =
            element("Gauge", dash, {-420.0f + 420.0f * static_cast<float>(i), 0}, {100, 100});
        auto* ring = gauge->AddComponent<Image>();
        ring->sprite = "Radial";
        ring->type = ImageType::Filled;
        ring->SetFillAmount(0.3f + 0.3f * static_cast<float>(i));
        ring->color = Color{0.3f, 0.9f, 0.3f, 1};
        auto* label = element("Text", gauge, {0, 0}, {100, 40})->AddComponent<Text>();
        label->text = i == 1 ? "<color=yellow>€</color> 12,345" : "87 km/h";
        label->fontSize = 20;
        label->alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 8; ++i) {
        GameObject* button =
            element("Button", ui, {-560.0f + 160.0f * static_cast<float>(i), 300}, {120, 60});
        button->AddComponent<Image>()->color = Color{1, 1, 1, 0.8f};
        auto* t = element("Text", button, {0, 0}, {120, 60})->AddComponent<Text>();
        t->text = "Button";
        t->fontSize = 18;
        t->color = Color{0.1f, 0.1f, 0.1f, 1};
        t->alignment = TextAnchor::MiddleCenter;
    }
}

void BM_DrivingFrame(benchmark::State& state) {
    const bool high = state.range(0) != 0;
    Log::SetQuiet(true);
    Time::Reset();
    RenderSettings::Reset();
    app::Frontend frontend;
    app::Frontend::Options options;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.hidden = true;
    options.window.vsync = false;
    options.audio = false;
    if (!frontend.Init(options)) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Scene scene("Driving");
    Scene::SetActive(&scene);
    app::TimedPhysics physics;
    MainLoop loop;
    loop.AddSystem(SystemSlot::Physics, &physics);
    QualitySettings::SetQualityLevel(QualitySettings::IndexOf(high ? "High" : "Low"));
    RenderSettings::fog = true;
    RenderSettings::fogEndDistance = 600;

    BuildWorld(scene);
    GameObject* truck = BuildTruck(scene);
    BuildDashboard(scene);
    GameObject* sunObject = scene.CreateGameObject("Sun");
    sunObject->transform().SetRotation(Euler(50, 30, 0));
    auto* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->shadows = high ? LightShadows::Hard : LightShadows::None;
    GameObject* camObject = scene.CreateGameObject("Main Camera");
    camObject->tag = "MainCamera";
    auto* camera = camObject->AddComponent<Camera>();
    camera->farClipPlane = 800;
    if (high) {
        auto* post = camObject->AddComponent<PostProcessing>();
        post->profile = std::make_shared<PostProfile>();
        post->profile->colorGrading.postExposure = 0.2f;
        GameObject* rain = scene.CreateGameObject("Rain");
        rain->AddComponent<RainEffect>()->SetIntensity(0.5f);
    }
    loop.Step(1.0f / 60);

    float z = 0;
    double logic = 0, phys = 0, render = 0;
    for (auto _ : state) {
        z = std::fmod(z + 0.4f, kRoadLength - 100);
        const Vector3 road = RoadPoint(z), ahead = RoadPoint(z + 10);
        truck->transform().SetPosition(road);
        truck->transform().SetRotation(LookRotation(ahead - road));
        camObject->transform().SetPosition(road + (road - ahead) * 1.4f + Vector3(0, 6, 0));
        camObject->transform().SetRotation(LookRotation(ahead - camObject->transform().position()));

        const auto t0 = Clock::now();
        loop.Step(1.0f / 60);
        const auto t1 = Clock::now();
        frontend.Draw(scene, Time::realtimeSinceStartup());
        glFinish();
        const auto t2 = Clock::now();
        logic += std::chrono::duration<double>(t1 - t0).count();
        phys += physics.TakeFrameSeconds();
        render += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["logic_ms"] = logic / frames * 1000;
    state.counters["physics_ms"] = phys / frames * 1000;
    state.counters["render_ms"] = render / frames * 1000;
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["draws"] = frontend.renderer().stats().drawCalls;
    state.counters["tris"] = frontend.renderer().stats().triangles;
    state.SetLabel(high ? "High" : "Low");
    // LONGHAUL_BENCH_SHOT=dir writes the last frame of each case there, to see what was timed.
    if (const char* dir = std::getenv("LONGHAUL_BENCH_SHOT")) {
        app::WritePng(std::string(dir) + (high ? "/frontend_high.png" : "/frontend_low.png"),
                      frontend.ReadPixels());
    }
    loop.RemoveSystem(&physics);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_DrivingFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// ---------------------------------------------------------------------------------------------
// The real driving scene.

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kMotorway = "Map/BerlinLeipzigRoad/Traffic";
constexpr float kStartAlong = 400;  // metres up the motorway, past the junction signs
constexpr int kProfileEvery = 8;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<app::Session> OpenMain(const std::filesystem::path& dir) {
    Time::Reset();
    Screen::Reset();
    return std::make_unique<app::Session>(app::Session::Options{.dataDir = dir.string(),
                                                                .firstScene = "Main",
                                                                .registerTypes = RegisterGameTypes,
                                                                .advanceAudio = true});
}

TrafficRoad* Motorway() {
    GameObject* road = FindIncludingHidden(kMotorway);
    if (!road) return nullptr;
    if (auto* r = road->GetComponent<TrafficRoad>()) return r;
    return road->GetComponentInChildren<TrafficRoad>(true);
}

void Tap(app::VirtualPlayer& player, app::Session& session, std::string_view path) {
    const auto at = app::VirtualPlayer::ScreenCentreOf(path);
    if (!at) return;
    player.TouchDown(app::VirtualPlayer::kFinger, *at);
    player.Frame(session, kDt);
    player.TouchUp(app::VirtualPlayer::kFinger, *at);
    player.Frame(session, kDt);
}

bool StartEngine(app::VirtualPlayer& player, app::Session& session) {
    for (int i = 0; i < 60 * 40; ++i) {
        const VehicleController* truck = FindPlayerTruck();
        if (truck && truck->canControl && truck->engineRunning) return true;
        Tap(player, session, "UI/Tutorial(Clone)/Start/Page1/Close");
        Tap(player, session, "UI/StartEngine");
        player.Frame(session, kDt);
    }
    return false;
}

// A saved game of a player who left the game in the Berlin yard at 23:00, at the given
// preset: the yard's lamps, the street's and the town's lit windows in view.
bool SaveInTheYardAtNight(const std::filesystem::path& dir, const char* quality) {
    OpenStoreAt(dir);
    Prefs::SetQuality(quality);
    Prefs::SetTime(NoonTicks(2026, 6, 21) + 11 * kTicksPerHour);
    Store::Instance().Commit();
    return true;
}

// A saved game as a player who stopped on the motorway with a coupled job left it, at the
// given preset and hour.
bool SaveOnTheMotorway(const std::filesystem::path& dir, const char* quality, float hour) {
    Vector3 from;
    Quaternion facing;
    {
        auto session = OpenMain(dir);
        app::VirtualPlayer player(1280, 720);
        player.Frame(*session, kDt);
        const TrafficRoad* road = Motorway();
        if (!road || !road->spline()) return false;
        road->LanePose(0, kStartAlong, from, facing);
        session->Quit();
    }
    OpenStoreAt(dir);
    Prefs::Job::SetJobID(3);
    Prefs::Job::SetName("CurtainSide");
    Prefs::Job::SetFrom("Berlin");
    Prefs::Job::SetTo("Leipzig");
    Prefs::Job::SetReward(2500);
    Prefs::Job::SetKm(190);
    Prefs::SetIsTrailerContacted(true);
    Prefs::SetCurrentCity("Berlin");
    Prefs::SetLastPosition({from.x, from.y + 0.3f, from.z});
    Prefs::SetLastRotation(facing);
    Prefs::SetQuality(quality);
    Prefs::SetTime(NoonTicks(2026, 6, 21) +
                   static_cast<int64_t>((hour - 12) * static_cast<float>(kTicksPerHour)));
    Store::Instance().Commit();
    return true;
}

std::vector<Vector3> UpTheMotorway(const TrafficRoad& road) {
    std::vector<Vector3> points;
    Vector3 p;
    Quaternion q;
    for (float d = kStartAlong; d < road.spline()->length() - 20; d += 20) {
        road.LanePose(0, d, p, q);
        points.push_back(p);
    }
    return points;
}

// The scene a little later at each time of day and in the rain, as the player sees it.
void WriteLooks(app::Frontend& frontend, app::Session& session, app::VirtualPlayer& player,
                const std::string& prefix) {
    const struct {
        const char* name;
        float hour;
        bool rain;
        bool headlights;
    } looks[] = {{"day", 13, false, false},
                 {"dusk", 19.9f, false, true},
                 {"night", 23.5f, false, true},
                 {"rain", 14, true, false}};
    bool headlightsOn = false;
    for (const auto& look : looks) {
        for (SkyDome* sky : session.scene().FindObjectsOfType<SkyDome>(true)) {
            sky->SetHour(look.hour);
        }
        // After dark the player has the headlights on (the control's key toggles them).
        if (look.headlights != headlightsOn) {
            headlightsOn = look.headlights;
            // The buttons of the cab answer only a truck the player drives.
            VehicleController* truck = FindPlayerTruck();
            const bool driver = truck && truck->AIController;
            if (driver) truck->AIController = false;
            player.KeyDown(KeyCode::L);
            player.Frame(session, kDt);
            player.KeyUp(KeyCode::L);
            player.Frame(session, kDt);
            if (driver) truck->AIController = true;
        }
        if (look.rain) {
            for (WeatherRavo* weather : session.scene().FindObjectsOfType<WeatherRavo>(true)) {
                weather->rainMinute = 0;
            }
        }
        // The lighting follows the sky once a second; a shower takes a while to set in.
        for (int i = 0; i < (look.rain ? 1500 : 300); ++i) player.Frame(session, kDt);
        frontend.Draw(session.scene(), Time::realtimeSinceStartup());
        app::WritePng(prefix + look.name + ".png", frontend.ReadPixels());
    }
}

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes; 0 where there is none.
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// range(0): 0 Low, 1 High; range(1): 0 up the motorway at noon, 1 standing in the Berlin
// yard at night.
void BM_MainScene(benchmark::State& state) {
    const bool high = state.range(0) != 0;
    const bool yard = state.range(1) != 0;
    Log::SetQuiet(true);
    RenderSettings::Reset();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("longhaul-bench-frontend-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    if (yard ? !SaveInTheYardAtNight(dir, high ? "High" : "Low")
             : !SaveOnTheMotorway(dir, high ? "High" : "Low", 12)) {
        state.SkipWithError("no motorway in Main");
        return;
    }
    app::Frontend frontend;
    app::Frontend::Options options;
    options.window.width = 1280;
    options.window.height = 720;
    options.window.hidden = true;
    options.window.vsync = false;
    options.audio = false;
    if (!frontend.Init(options)) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    auto session = OpenMain(dir);
    {
        app::VirtualPlayer player(1280, 720);
        if (!StartEngine(player, *session)) {
            state.SkipWithError("the engine never started");
            return;
        }
        if (!yard) {
            VehicleController* truck = FindPlayerTruck();
            truck->aiDriver.SetPath(UpTheMotorway(*Motorway()), 80, true);
            truck->AIController = true;
        }
        for (int i = 0; i < 600; ++i) player.Frame(*session, kDt);  // up to speed, traffic out
    }
    app::VirtualPlayer player(1280, 720);
    app::SceneRenderer& renderer = frontend.renderer();
    using Pass = app::SceneRenderer::Pass;
    constexpr size_t kPasses = static_cast<size_t>(Pass::Count);
    std::array<double, kPasses> passes{};
    double logic = 0, frames = 0, plainSeconds = 0, plainCpu = 0, rest = 0, gather = 0,
           drawCalls = 0, triangles = 0, shadowDrawCalls = 0, shadowTriangles = 0;
    app::FrameBuilder gatherer;
    app::FrameData gathered;
    int profiled = 0, plain = 0;
    for (auto _ : state) {
        const bool profile = static_cast<int>(frames) % kProfileEvery == 0;
        frames += 1;
        renderer.timePasses = profile;
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        player.Frame(*session, kDt);
        const auto t1 = Clock::now();
        frontend.Draw(session->scene(), Time::realtimeSinceStartup());
        glFinish();
        const auto t2 = Clock::now();
        const double cpu = ProcessCpuSeconds() - cpu0;
        const auto& stats = renderer.stats();
        if (profile) {
            ++profiled;
            // The gathering of the frame once more, on its own, to tell it from the UI.
            const auto g0 = Clock::now();
            gatherer.Build(session->scene(), gathered, 1280, Time::realtimeSinceStartup());
            gatherer.FinishFrame();
            gather += std::chrono::duration<double>(Clock::now() - g0).count();
            double inPasses = 0;
            for (size_t i = 0; i < kPasses; ++i) {
                passes[i] += stats.passSeconds[i];
                inPasses += stats.passSeconds[i];
            }
            // The rest of the draw: gathering the frame before the passes, the UI after them.
            rest += std::chrono::duration<double>(t2 - t1).count() - inPasses;
        } else {
            ++plain;
            plainSeconds += std::chrono::duration<double>(t2 - t0).count();
            plainCpu += cpu;
            logic += std::chrono::duration<double>(t1 - t0).count();
        }
        drawCalls += stats.drawCalls;
        triangles += stats.triangles;
        shadowDrawCalls += stats.shadowDrawCalls;
        shadowTriangles += stats.shadowTriangles;
    }
    renderer.timePasses = false;
    const auto perFrame = [&](double v) { return v / std::max(frames, 1.0); };
    const auto msPerProfiled = [&](double v) { return v / std::max(profiled, 1) * 1000; };
    state.counters["fps"] = plainSeconds > 0 ? plain / plainSeconds : 0;
    // The work of a frame in all threads (llvmpipe draws on every core): steadier than the
    // rate on a machine shared with other work.
    state.counters["cpu_ms"] = plainCpu / std::max(plain, 1) * 1000;
    state.counters["logic_ms"] = logic / std::max(plain, 1) * 1000;
    if (const VehicleController* truck = FindPlayerTruck()) state.counters["kmh"] = truck->speed;
    state.counters["draws"] = perFrame(drawCalls);
    state.counters["tris"] = perFrame(triangles);
    state.counters["shadow_draws"] = perFrame(shadowDrawCalls);
    state.counters["shadow_tris"] = perFrame(shadowTriangles);
    const char* names[kPasses] = {"shadow_ms", "targets_ms", "opaque_ms",
                                  "sky_ms",    "transp_ms",  "post_ms"};
    for (size_t i = 0; i < kPasses; ++i) state.counters[names[i]] = msPerProfiled(passes[i]);
    state.counters["gather_ms"] = msPerProfiled(gather);
    state.counters["ui_ms"] = msPerProfiled(rest - gather);
    // What the process holds after driving this far (the cases run in one process: a later
    // one's figure includes what the earlier left), and the most it ever held.
    state.counters["resident_MB"] = StatusMb("VmRSS:");
    state.counters["peak_resident_MB"] = StatusMb("VmHWM:");
    state.SetLabel(std::string(high ? "High" : "Low") + (yard ? " yard at night" : ""));
    if (const char* shots = std::getenv("LONGHAUL_BENCH_SHOT"); shots && !yard) {
        WriteLooks(frontend, *session, player, std::string(shots) + (high ? "/high_" : "/low_"));
    }
    session->Quit();
    session.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainScene)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(4);

}  // namespace

BENCHMARK_MAIN();
