// One frame of every cab component while driving: dashboard with hazard lights and cruise
// control on, gauges, touch controls with the gas held, steering wheel, chase camera behind a
// coupled trailer, and the damage model waiting for contacts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/cab/steering_wheel.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/condition/truck_damage.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace {

using namespace lh;

// Returns the object at a slash-separated path below `root`, making the parts that are missing.
// Parts already there are reused, so "Fuel/Radial" and a later "Fuel/Other" would share one
// "Fuel". An empty path returns `root` itself.
GameObject* Path(Scene& scene, GameObject* root, std::string_view path) {
    GameObject* at = root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // With no slash left, `slash` is npos and substr takes all the rest, which is the last
        // name.
        const std::string name(path.substr(0, slash));
        Transform* child = at->transform().Find(name);
        at = child ? &child->gameObject() : scene.CreateGameObject(name, &at->transform());
        // An empty rest ends the loop, after the last name as well as after a trailing slash.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

void BM_CabFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Time::Reset();
    // A store in memory keeps disk access out of the frame time and starts with nothing saved. It
    // has to be open before the Prefs calls below.
    Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    // The settings are shared by the whole process, so they are reset before the controller type
    // is chosen.
    VehicleSettings::Reset();
    VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;
    Prefs::SetIsTrailerContacted(true);
    Scene scene("Main");
    Scene::SetActive(&scene);

    // Truck and trailer become siblings under this holder; the trailer is not a child of the
    // truck.
    GameObject* holder = scene.CreateGameObject("Truck");
    GameObject* truckObject = scene.CreateGameObject("Renault", &holder->transform());
    truckObject->tag = "Player";
    Rigidbody* body = nullptr;
    VehicleController* truck = nullptr;
    {
        // The body, the controller and the damage model go in as one batch, which closes at the
        // end of this block, before the sounds and lights are added beneath the truck.
        Scene::LifecycleBatch batch(scene);
        body = truckObject->AddComponent<Rigidbody>();
        truck = truckObject->AddComponent<VehicleController>();
        truckObject->AddComponent<TruckDamage>();
    }
    // One silent clip of 4,410 zero samples, shared by the seven sources below.
    auto clip = std::make_shared<AudioClip>("Click", std::vector<float>(4410, 0.0f));
    for (const char* s :
         {"Stick", "Reverse", "Blinker", "Horn", "AirBrake", "BrakeOff", "Retarder"}) {
        auto* source =
            Path(scene, truckObject, std::string("Sounds/") + s)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = clip;
    }
    // The lights are bare objects found by name; the returned pointers are dropped because only
    // their place in the tree matters.
    for (const char* light : {"IndicatorLeft", "IndicatorRight", "Reverse", "Brake", "HeadLight"}) {
        Path(scene, truckObject, std::string("Chassis/Lights/") + light);
    }
    // A second "Brake" below the one the loop has just made. It alone gets a renderer, with a
    // material of its own.
    Path(scene, truckObject, "Chassis/Lights/Brake/Brake")
        ->AddComponent<MeshRenderer>()
        ->SetSharedMaterial(std::make_shared<Material>());
    GameObject* trailer = scene.CreateGameObject("CurtainSide", &holder->transform());
    trailer->tag = "Trailer";
    trailer->AddComponent<TruckTrailer>();
    for (const char* light : {"IndicatorLeft", "IndicatorRight", "Brake"}) {
        Path(scene, trailer, std::string("Chassis/Lights/") + light);
    }

    GameObject* ui = scene.CreateGameObject("UI");
    GameObject* dash = Path(scene, ui, "DashBoard");
    // This image is kept because the gauges are handed it below. The damage image on the next line
    // is not assigned to a field and is only put in its place in the tree.
    auto* fuel = Path(scene, dash, "Fuel/Radial")->AddComponent<Image>();
    Path(scene, dash, "TruckDamage/Radial")->AddComponent<Image>();
    Path(scene, ui, "Controls/CC/CC")->AddComponent<Image>();
    // The line above has already made "Controls" on its way to "CC/CC", so this returns that same
    // object and the buttons join it.
    GameObject* controlsObject = Path(scene, ui, "Controls");
    TouchButton* gas = Path(scene, controlsObject, "Gas")->AddComponent<TouchButton>();
    TouchButton* brake = Path(scene, controlsObject, "Brake")->AddComponent<TouchButton>();
    TouchButton* left = Path(scene, controlsObject, "Left")->AddComponent<TouchButton>();
    auto* wheel =
        Path(scene, controlsObject, "SteeeringWheel/Steering Wheel")->AddComponent<SteeringWheel>();
    Path(scene, ui, "OrBitArea")->AddComponent<TouchButton>();

    DashboardButtons* db = nullptr;
    {
        // The references are assigned while the batch is still open. Keep them inside this block,
        // so that the components are complete when it closes.
        Scene::LifecycleBatch batch(scene);
        db = dash->AddComponent<DashboardButtons>();
        db->leftIndicator = Path(scene, dash, "Lamps/Left")->AddComponent<Image>();
        db->rightIndicator = Path(scene, dash, "Lamps/Right")->AddComponent<Image>();
        auto* gauges = dash->AddComponent<DashboardInputs>();
        gauges->KMHLabel = Path(scene, dash, "Speed")->AddComponent<Text>();
        gauges->GearLabel = Path(scene, dash, "Gear")->AddComponent<Text>();
        gauges->Hour = Path(scene, dash, "Hour")->AddComponent<Text>();
        gauges->FuelGuage = fuel;
        gauges->RPMNeedle = Path(scene, dash, "RPM/RpmNeedle");
        auto* controls = controlsObject->AddComponent<MobileButtons>();
        controls->gasButton = gas;
        controls->brakeButton = brake;
        controls->leftButton = left;
        controls->steeringWheel = wheel;
    }
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    // The saved camera choice is written before the camera controller is added, so that it is
    // there from the controller's first frame.
    Prefs::SetCamera(1);
    cameraObject->AddComponent<VehicleCameraController>();

    // No system is added to this loop, a physics world included, so the measured step is mainly
    // the work of the scene's components. The loop is not handed the scene either: it depends on
    // the SetActive call above.
    MainLoop loop;
    // The division turns km/h into m/s: 85 / 3.6 is about 23.6 m/s along z.
    body->SetVelocity({0, 0, 85 / 3.6f});
    truck->engineRPM = 1500;
    for (int i = 0; i < 10; ++i) loop.Step(1.0f / 60);  // first frames: set-up, speed reading
    // Both clicks come after the warm-up steps, when the dashboard has a speed reading for cruise
    // control to work with.
    db->OnClick("CC");
    db->OnClick("HazardLights");
    left->pressing = true;  // cruising round a bend
    for (auto _ : state) loop.Step(1.0f / 60);
    // Shows whether cruise control was still on at the end. A value of 0 means that at least part
    // of the run measured a different, and perhaps cheaper, frame than intended.
    state.counters["ccOn"] = truck->isCCOn ? 1 : 0;
    // The scene dies with this function, so the global pointer to it is cleared first.
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_CabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
