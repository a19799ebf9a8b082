/*
 * Turns named button presses into actions on the truck, its lights and sounds, the camera, the
 * wipers and the scene. OnClick picks the handler by name, and the handlers work through
 * references that SetButtons binds, so SetButtons must run first and again when the truck or
 * trailer changes. Headlight state and camera mode are also saved, and are read back when the
 * dashboard is set up. Handlers return early or skip a step when the truck or an optional object
 * is not found.
 */
#include "game/cab/dashboard_buttons.hpp"

#include <algorithm>
#include "engine/store/store.hpp"
#include "game/common/fleet.hpp"
#include "game/save/store_keys.hpp"

#include <string>

#include "engine/assets/scene_manager.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/projector.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_inputs.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/button_tints.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

constexpr Color kHighBeamTint{0, 1, 1, 1};
constexpr Color kLowBeamTint{0, 1, 0, 1};
constexpr Color kLightsOffTint{1, 1, 1, 1};
const std::string kReverseLabel = "R";
const std::string kDriveLabel = "D";

void Tint(const Ref<Image>& image, const Color& c) {
    if (Image* i = image.Get()) i->color = c;
}

// "3/3" for the cab view: the label counts from 1 and the cab view is the last of the cycle.
std::string CameraLabel(int mode, int count) {
    return std::to_string(mode == 0 ? 3 : mode) + "/" + std::to_string(count);
}

void SetCameraLabel(int mode, int count) {
    if (auto* label = ComponentAtPath<Text>("UI/DashBoard/Change Camera Button/Text")) {
        label->text = CameraLabel(mode, count);
    }
}

}  // namespace

void DashboardButtons::Start() {
    if (GameObject* weather = FindIncludingHidden(scene_paths::kWeather)) {
        for (const auto& c : weather->components()) {
            // WeatherLink is an interface, so the component is found by a cast. It is kept as a
            // plain component, and Weather() casts it back at each use.
            if (dynamic_cast<WeatherLink*>(c.get())) {
                wt = c.get();
                break;
            }
        }
    }
    // Binds the truck first, because RestoreHeadlights does nothing without it.
    SetButtons();
    RestoreHeadlights();
}

void DashboardButtons::OnDisable() {
    // The routines stop with the component; enabled again, the next press starts them anew.
    blinking = false;
    blinkRoutine_ = ccRoutine_ = ccResetRoutine_ = {};
}

WeatherLink* DashboardButtons::Weather() const { return dynamic_cast<WeatherLink*>(wt.Get()); }

void DashboardButtons::SetButtons() {
    // Everything below is looked up afresh, so no lamp or sound of an earlier truck or trailer
    // stays bound.
    carController = FindPlayerTruck();
    VehicleController* truck = carController.Get();
    GameObject* truckObject = truck ? &truck->gameObject() : nullptr;
    stick = ComponentUnderPath<AudioSource>(truckObject, "Sounds/Stick");
    truckLeftIndicator = DescendantByPath(truckObject, "Chassis/Lights/IndicatorLeft");
    truckRightIndicator = DescendantByPath(truckObject, "Chassis/Lights/IndicatorRight");

    GameObject* coupled = FindCoupledTrailer();
    trailer = coupled;
    trailerLeftIndicator = DescendantByPath(coupled, "Chassis/Lights/IndicatorLeft");
    trailerRightIndicator = DescendantByPath(coupled, "Chassis/Lights/IndicatorRight");

    // Shows the saved camera mode, which NextCamera updates on each switch.
    SetCameraLabel(Prefs::Camera(), VehicleCameraController::kModeCount);
}

void DashboardButtons::PlayStick() {
    if (AudioSource* s = stick.Get()) s->Play();
}

// Names are matched exactly, and an unknown one does nothing. Where the stick sound is played it
// comes before the action, so it is heard even if the handler then returns early.
void DashboardButtons::OnClick(std::string_view button) {
    if (button == "Headlight") {
        PlayStick();
        NextHeadlight();
    } else if (button == "Gear") {
        PlayStick();
        ToggleGear();
    } else if (button == "GearUp") {
        GearUp();
    } else if (button == "GearDown") {
        GearDown();
    } else if (button == "Camera") {
        PlayStick();
        NextCamera();
    } else if (button == "Wiper") {
        PlayStick();
        NextWiper();
    } else if (button == "OtherButtons") {
        ToggleOtherButtons();
    } else if (button == "StartStop") {
        StartStop();
    } else if (button == "StartEngine") {
        if (VehicleController* truck = carController.Get()) truck->KillOrStartEngine(false);
        if (DrivingSceneLink* init = FindDrivingScene()) init->StartEngine();
    } else if (button == "ConnectTrailer") {
        ConnectTrailer();
    } else if (button == "Quit") {
        Quit();
    } else if (button == "LeftIndicator") {
        PlayStick();
        SignalClick("left");
    } else if (button == "RightIndicator") {
        PlayStick();
        SignalClick("right");
    } else if (button == "HazardLights") {
        PlayStick();
        SignalClick("hazard");
    } else if (button == "CC") {
        ToggleCruiseControl();
    } else if (button == "Wreck" || button == "FuelRunOut") {
        // Both names share one handler, and the name is passed on to tell the two cases apart.
        if (auto* service = FindLinkInScene<RoadServiceLink>()) service->OfferRoadService(button);
    }
}

// Steps through off, low beam, high beam and back to off, changing lamps, projector, button tint
// and truck flags together. High beam keeps the low beam flag set, so the two flags stand for
// three states. A truck the player does not control is left alone and nothing is saved.
void DashboardButtons::NextHeadlight() {
    VehicleController* truck = carController.Get();
    if (!truck || !IsPlayerControlled(*truck)) return;
    GameObject* lights = DescendantByPath(&truck->gameObject(), "Chassis/Lights");
    GameObject* trailerLights = DescendantByPath(FindCoupledTrailer(), "Chassis/Lights");
    auto* projector = ComponentUnderPath<Projector>(lights, "HeadLight/Projector");
    auto* lensRenderer = ComponentUnderPath<MeshRenderer>(lights, "HeadLight/Head");
    Material* lens = lensRenderer ? lensRenderer->material() : nullptr;
    GameObject* roofSlot =
        DescendantByPath(&truck->gameObject(), fleet::FindAccessorySlot("Top")->holder);
    GameObject* roofLight = nullptr;
    // The roof light belongs to whatever is mounted in the slot, its first child; with an empty
    // slot roofLight stays null.
    if (roofSlot && roofSlot->transform().childCount() > 0) {
        roofLight = DescendantByPath(&roofSlot->transform().GetChild(0)->gameObject(), "Light");
    }

    if (truck->lowBeamHeadLightsOn && !truck->highBeamHeadLightsOn) {
        Tint(Headlights, kHighBeamTint);
        if (lens) lens->SetColor(Color{1, 1, 1, 1});
        if (projector) {
            // High beam reaches farther and spreads wider than low beam: 90 and 80 here against 50
            // and 70 below.
            projector->farClipPlane = 90;
            projector->fieldOfView = 80;
        }
        truck->highBeamHeadLightsOn = true;
        truck->lowBeamHeadLightsOn = true;
    } else if (!truck->lowBeamHeadLightsOn) {
        if (lens) lens->SetColor(Color{1, 1, 1, 0.3f});
        if (projector) {
            projector->farClipPlane = 50;
            projector->fieldOfView = 70;
        }
        SetActiveIfFound(DescendantByPath(lights, "HeadLight"), true);
        // The "Brake" lamps of truck and trailer go on with the low beam and off with the
        // headlights, so they also serve as tail lights.
        SetActiveIfFound(DescendantByPath(lights, "Brake"), true);
        SetActiveIfFound(DescendantByPath(trailerLights, "Brake"), true);
        truck->lowBeamHeadLightsOn = true;
        Tint(Headlights, kLowBeamTint);
        SetActiveIfFound(roofLight, true);
    } else if (truck->highBeamHeadLightsOn) {
        SetActiveIfFound(DescendantByPath(lights, "HeadLight"), false);
        SetActiveIfFound(DescendantByPath(lights, "Brake"), false);
        SetActiveIfFound(DescendantByPath(trailerLights, "Brake"), false);
        truck->highBeamHeadLightsOn = false;
        truck->lowBeamHeadLightsOn = false;
        Tint(Headlights, kLightsOffTint);
        SetActiveIfFound(roofLight, false);
    }
    // High beam is tested first because the low beam flag is set then too. The saved value, 0, 1
    // or 2, is also the number of presses from off that RestoreHeadlights needs.
    Store::Instance().SetInt(store_keys::kHeadlights, truck->highBeamHeadLightsOn  ? 2
                                                      : truck->lowBeamHeadLightsOn ? 1
                                                                                   : 0);
}

void DashboardButtons::RestoreHeadlights() {
    VehicleController* truck = carController.Get();
    if (!truck) return;
    // Read once before the loop, since each NextHeadlight call saves its own step: for 2 the store
    // goes to 1 and then back to 2. The count is right only if the lights start off, and the clamp
    // keeps a stray stored value from cycling past high beam.
    const int wanted = std::clamp(Store::Instance().GetInt(store_keys::kHeadlights), 0, 2);
    for (int i = 0; i < wanted; ++i) {
        NextHeadlight();
    }
}

void DashboardButtons::SetReverseLights(bool on) {
    VehicleController* truck = carController.Get();
    if (truck)
        SetActiveIfFound(DescendantByPath(&truck->gameObject(), "Chassis/Lights/Reverse"), on);
    // Uses the trailer bound by SetButtons, so a newly coupled one has to be bound before its
    // lamps follow.
    SetActiveIfFound(DescendantByPath(trailer.Get(), "Chassis/Lights/Reverse"), on);
}

void DashboardButtons::PlayReverseSound(bool on) {
    VehicleController* truck = carController.Get();
    GameObject* beeper = truck ? DescendantByPath(&truck->gameObject(), "Sounds/Reverse") : nullptr;
    if (!beeper) return;
    auto* source = beeper->GetComponent<AudioSource>();
    if (on) {
        // The object is switched on before Play and off only after Stop, so the source is on an
        // enabled object for both calls.
        beeper->SetActive(true);
        if (source) source->Play();
    } else {
        if (source) source->Stop();
        beeper->SetActive(false);
    }
}

// Switches between reverse, gear -1, and the lowest forward gear, 0. The picture, letter, beeper
// and reversing lamps change along with the gear, so a new effect of reversing belongs in both
// branches.
void DashboardButtons::ToggleGear() {
    VehicleController* truck = carController.Get();
    if (!truck || !IsPlayerControlled(*truck)) return;
    gearReverse = !gearReverse;
    truck->semiAutomaticGear = true;
    GameObject* image = FindIncludingHidden("UI/Controls/Gear/img");
    auto* label = ComponentAtPath<Text>("UI/Controls/Gear/Text");
    if (gearReverse) {
        if (image) {
            image->transform().SetLocalPosition({-1.2f, -10.45f, 0});
            image->transform().SetLocalEulerAngles({0, 0, 180});
        }
        if (label) {
            label->text = kReverseLabel;
            label->transform().SetLocalPosition({-1.2f, -13.3f, 0});
        }
        PlayReverseSound(true);
        truck->RestartChangingGear(-1);
        SetReverseLights(true);
    } else {
        if (image) {
            image->transform().SetLocalPosition({1.5f, 11.3f, 0});
            image->transform().SetLocalEulerAngles({0, 0, 0});
        }
        if (label) {
            label->text = kDriveLabel;
            label->transform().SetLocalPosition({1.4f, 13.9f, 0});
        }
        PlayReverseSound(false);
        truck->RestartChangingGear(0);
        SetReverseLights(false);
    }
}

void DashboardButtons::GearUp() {
    VehicleController* truck = carController.Get();
    // Gears count from 0, so with 6 gears the highest is 5. A press during a gear change is
    // dropped, not queued.
    if (!truck || truck->changingGear || truck->currentGear >= truck->totalGears - 1) return;
    truck->RestartChangingGear(truck->currentGear + 1);
    PlayReverseSound(false);
    // Going up can mean leaving reverse, so beeper and lamps are switched off on every upshift; in
    // a forward gear this changes nothing.
    SetReverseLights(false);
}

void DashboardButtons::GearDown() {
    VehicleController* truck = carController.Get();
    if (!truck || truck->changingGear) return;
    // Gear 0 alone does not tell first gear from reverse; the direction does.
    if (truck->currentGear == 0 && truck->direction == -1) return;  // already in reverse
    // Noted before the change is started, because that call may alter currentGear. From gear 2 the
    // target is 1 and the beeper stays silent; from 0 it is -1 and beeper and lamps come on.
    const bool intoReverse = truck->currentGear == 0;
    truck->RestartChangingGear(truck->currentGear - 1);
    if (intoReverse) {
        PlayReverseSound(true);
        SetReverseLights(true);
    }
}

void DashboardButtons::NextCamera() {
    Scene* active = Scene::Active();
    auto* rig = active ? active->FindObjectOfType<VehicleCameraController>() : nullptr;
    if (!rig) return;
    rig->NextCameraMode();
    // Saved after the switch, so that the store and the label both hold the mode now shown.
    Prefs::SetCamera(rig->mode);
    SetCameraLabel(rig->mode, VehicleCameraController::kModeCount);
}

void DashboardButtons::NextWiper() {
    // Speeds run 0, 1, 2 and back to 0: the third press reaches 3, which resets the count and the
    // tint. The count advances even when there is no weather to pass it to.
    wipers += 1;
    Tint(wiperButton, kTintOn);
    if (wipers == 3) {
        Tint(wiperButton, kTintOff);
        wipers = 0;
    }
    if (WeatherLink* weather = Weather()) weather->SetWiperSpeed(wipers);
}

void DashboardButtons::ToggleOtherButtons() {
    otherButtons = !otherButtons;
    GameObject* group = FindIncludingHidden(scene_paths::kOtherButtons);
    // Only these three children are shown or hidden; the group object itself is left as it is.
    for (const char* child : {"Wiper", "Hazard", "StartEngine"}) {
        SetActiveIfFound(DescendantByPath(group, child), otherButtons);
    }
}

void DashboardButtons::StartStop() {
    VehicleController* truck = carController.Get();
    if (!truck) return;
    // The lock blocks starting only: a running engine can still be stopped after a wreck or with
    // an empty tank.
    if (truck->engineRunning || !isWreckOrFuelOut) truck->KillOrStartEngine(false);
}

void DashboardButtons::Quit() {
    // Saves before the scene is changed, while the driving scene's objects can still be found.
    if (DrivingSceneLink* init = FindDrivingScene()) init->SaveGame();
    if (auto* settings =
            FindLinkOn<SettingsPanelLink>(FindIncludingHidden(scene_paths::kSettingsPanel))) {
        settings->SetShowAd(false);
    }
    SceneManager::LoadScene("Welcome");
}

}  // namespace lh
