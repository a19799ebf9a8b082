/*
 * Brings the driving scene up in two stages and then runs its opening frames. Awake restores the
 * clock, creates the truck and then the trailer, and binds the labels and cab materials. Start
 * records the native screen size, applies the settings, launches the repeating routines and ends
 * with FinishStartUp, which hides the map parts Awake had shown and resumes the route.
 * FinishStartUp also sets isMapSet, which lets Update begin the fade; the intro camera is held
 * back during the first part of it.
 */
#include "game/scene/init.hpp"

#include "engine/assets/instantiate.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/screen_point.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/fleet.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "platform/sky/date_time.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {
namespace {

// Map sections are every child of "Map" but these two.
bool IsMapSection(const GameObject& child) {
    // "Cities" is left out because its children are switched one by one. ShowMap and FinishStartUp
    // share this test, so what one shows the other hides.
    return child.name != "Cities" && child.name != "LoadMap";
}

// Everything is made visible for the duration of the start-up, and the reflection picture taken in
// Start depends on it.
void ShowMap() {
    GameObject* map = FindIncludingHidden("Map");
    if (!map) return;
    for (Transform* child : map->transform().children()) {
        if (IsMapSection(child->gameObject())) child->gameObject().SetActive(true);
    }
    if (GameObject* cities = DescendantByPath(map, "Cities")) {
        for (Transform* child : cities->transform().children()) child->gameObject().SetActive(true);
    }
}

// The trucks and the trailer a new player starts with, and the tutorial.
void GrantFirstRun() {
    // Trucks and trailers share one ownership record, so the trailer is granted through the same
    // call.
    Prefs::SetTruckBought(fleet::kStarterTruck);
    Prefs::SetTruckBought(fleet::kStarterTrailer);
    if (GameObject* ui = FindIncludingHidden("UI")) {
        // The text is looked up after the copy hangs under "UI", since its path begins there.
        if (Instantiate(Resources::Load("Tutorial"), &ui->transform())) {
            if (auto* welcome =
                    ComponentUnderPath<Text>(ui, "Tutorial(Clone)/Start/Page1/Shadow/Welcome")) {
                welcome->text = "Welcome";
            }
        }
    }
    // Cleared even when the UI or the tutorial is missing, so the grants are not repeated at the
    // next start.
    Prefs::SetFirstRun(false);
}

}  // namespace

// Null both without a truck and when the truck has no controller, so callers need a single check.
VehicleController* Init::TruckController() const {
    return truck ? truck->GetComponent<VehicleController>() : nullptr;
}

Camera* Init::OwnCamera() const { return GetComponent<Camera>(); }

GameObject* Init::TruckChild(std::string_view path) const {
    return DescendantByPath(truck.Get(), path);
}

void Init::Awake() {
    // The frame rate is the front-end's to pace (60 frames per second).
    if (Prefs::FirstRun()) GrantFirstRun();
    if (auto* fuel = ComponentAtPath<Image>(scene_paths::kFuelGauge))
        fuel->SetFillAmount(Prefs::Fuel());
    Transition = FindIncludingHidden(scene_paths::kTransition);
    SetActiveIfFound(Transition.Get(), true);
    ShowMap();

    sky = scene().FindObjectOfType<SkyDome>(true);
    vcc = GetComponent<VehicleCameraController>();
    // Zero stands for a clock that was never saved. The new value is stored first and the sky then
    // reads it back, so both start equal.
    if (Prefs::Time() == 0) Prefs::SetTime(TodayNoonTicks());
    if (sky) sky->SetTicks(Prefs::Time());

    savedPercentage = Prefs::NavPercentage();
    // The scene may already have set startAnimate; this only ever turns it on.
    if (!setMobileButtons) startAnimate = true;
    VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;

    const std::string truckName = Prefs::CurrentTruck();
    GameObject* truckRoot = FindIncludingHidden("Truck");
    truck = Instantiate(Resources::Load(fleet::TruckModel(truckName)),
                        truckRoot ? &truckRoot->transform() : nullptr);
    if (truck) {
        // The object carries the saved truck name, which ReadDrivingState later reports as the
        // truck.
        truck->name = truckName;
        SetUpgrade();
        PlaceTruck();
    }

    // The trailer comes after the truck has been placed. A failed spawn costs the player the job,
    // not the scene: the remains are destroyed and start-up goes on.
    if (Prefs::Job::JobID() != 0 && !TrySpawnTrailer()) {
        Log::Info("The saved job's trailer could not be spawned; the job is dropped");
        if (trailerTransform) Destroy(trailerTransform.Get());
        trailerTransform.Reset();
        // Storing id 0 keeps the next start from trying the same trailer again.
        Prefs::Job::SetJobID(0);
        // The spawn may have written the job's line before it failed.
        if (auto* line = ComponentAtPath<Text>(scene_paths::kDashboardCurrentJob))
            line->text = "No job";
    }

    KMLeft = ComponentAtPath<Text>("UI/DashBoard/Nav/Text/KmLeft");
    KMLeftInside = ComponentAtPath<Text>("UI/DashBoard/InCam/KmLeft");
    NavPercImage = ComponentAtPath<Image>("UI/DashBoard/NavPercentage");
    // Must come before the lighting step below, which tints these materials.
    BindCabMaterials();

    if (sky) sky->RecomputeSunAndMoon();
    _UpdateReflectionIntensity();
}

// Needs a truck; Awake calls it only after a successful instantiation.
void Init::PlaceTruck() {
    Transform& t = truck->transform();
    const Vector3 last = Prefs::LastPosition();
    // A saved position of exactly (0, 0, 0) counts as none. The spawn point is then used, and if
    // that is missing too the truck stays where it was created.
    if (last != Vector3(0, 0, 0) && RememberPosition) {
        t.SetPositionAndRotation(last, Prefs::LastRotation());
    } else if (GameObject* spawn = GameObject::FindWithTag("SpawnPoint")) {
        t.SetPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    }
    // The traffic spawner travels with the truck, at its origin.
    if (GameObject* spawner = FindIncludingHidden("Truck/Camera/TrafficSpawner")) {
        // The parent is set first because the local position is measured from it.
        spawner->transform().SetParent(&t);
        spawner->transform().SetLocalPosition({0, 0, 0});
    }
    if (GameObject* own = TruckChild("TrafficSpawner"))
        own->transform().SetLocalPosition({0, 0, 0});
}

void Init::BindCabMaterials() {
    auto* interiorRenderer =
        ComponentUnderPath<MeshRenderer>(truck.Get(), "Chassis/Head/Interior/Interior");
    auto* wheelRenderer =
        ComponentUnderPath<MeshRenderer>(truck.Get(), "Chassis/Head/Interior/Wheel");
    // A missing renderer leaves a null pointer, which the tinting code checks for.
    interior = interiorRenderer ? interiorRenderer->sharedMaterialPtr() : nullptr;
    wheel = wheelRenderer ? wheelRenderer->sharedMaterialPtr() : nullptr;
}

void Init::Start() {
    Store& store = Store::Instance();
    // An x of 0 means the wheel's place was never recorded. If it cannot be measured now, nothing
    // is stored and the next start tries again.
    if (store.GetFloat(store_keys::kSteerX) == 0) {
        GameObject* steering = FindIncludingHidden(scene_paths::kSteeringWheel);
        if (const auto spot = steering ? ScreenSpotOf(*steering) : std::nullopt) {
            store.SetFloat(store_keys::kSteerX, spot->centre.x);
            store.SetFloat(store_keys::kSteerY, spot->centre.y);
        }
    }
    // Has to run before SetResolution, which divides these stored numbers; taken afterwards, an
    // already reduced size would be kept as the native one.
    if (store.GetInt(store_keys::kWidth) == 0) {
        store.SetInt(store_keys::kWidth, Screen::width());
        store.SetInt(store_keys::kHeight, Screen::height());
    }
    if (Prefs::Resolution() != 1) SetResolution(Prefs::Resolution());
    LoadSettings();
    if (FindIncludingHidden("UI")) {
        if (auto* damage = ComponentAtPath<Image>(scene_paths::kTruckDamageGauge)) {
            damage->SetFillAmount(Prefs::TruckDamage());
        }
    }
    StartCoroutine(UpdateReflectionIntensity());
    StartCoroutine(Autosave());
    // Rendered before FinishStartUp hides the map sections, so that they appear in the
    // reflections.
    RenderCubeMap();
    if (!FinishStartUp())
        Log::Error("Driving scene: start-up stopped early, a scene object is missing");
}

// The order decides what survives a failure: without the map or its cities isMapSet stays false
// and no fade starts, whereas missing ads are noticed only after the fade has been released.
bool Init::FinishStartUp() {
    GameObject* map = FindIncludingHidden("Map");
    GameObject* cities = map ? DescendantByPath(map, "Cities") : nullptr;
    if (!cities) return false;
    const bool grassOff = Prefs::Grass() == "Off";
    for (Transform* child : map->transform().children()) {
        GameObject& section = child->gameObject();
        if (!IsMapSection(section)) continue;
        section.SetActive(false);
        // Grass is switched off inside the hidden section, so it stays off when the section is
        // shown later.
        if (grassOff) SetActiveIfFound(DescendantByPath(&section, "Grass"), false);
    }
    for (Transform* child : cities->transform().children()) child->gameObject().SetActive(false);

    // A coupled trailer resumes the route in its active form; with a waiting one the route is
    // created but not activated.
    if (Prefs::IsTrailerContacted()) {
        SetNavigation(true, true);
    } else if (Prefs::Job::JobID() != 0) {
        SetNavigation(true, false);
    }

    if (startAnimate) {
        SetStartAnim();
    } else {
        if (vcc) vcc->SetEnabled(true);
        VehicleController* controller = TruckController();
        if (!controller) return false;
        controller->KillOrStartEngine(false);
    }
    isMapSet = true;

    GameObject* ads = FindIncludingHidden(scene_paths::kAds);
    if (!ads) return false;
    if (Prefs::member()) {
        SetActiveIfFound(DescendantByPath(ads, "Interstitial"), true);
        SetActiveIfFound(DescendantByPath(ads, "Banner"), true);
    }
    SetActiveIfFound(DescendantByPath(ads, "RewardedVideo"), true);
    Screen::sleepTimeout = kSleepNever;
    return true;
}

void Init::Update() {
    if (!isLoaded && isMapSet) {
        Fade();
        // At clor 0.8 the intro camera still waits; from 0.7 down, fade and intro run in the same
        // frame.
        if (clor > 0.7f) return;
    }
    if (startAnimate) IntroCamera();
}

// The argument is ignored, so a save happens on pausing and on resuming alike.
void Init::OnApplicationPause(bool /*paused*/) { SaveGame(); }

void Init::OnApplicationQuit() { SaveGame(); }

// Both flags change together: one picks the label for the kilometres left, the other enables the
// cab tint. Outside, the materials keep their last tint.
void Init::SetCabView(bool inside) {
    isInside = inside;
    isInterior = inside;
}

}  // namespace lh
