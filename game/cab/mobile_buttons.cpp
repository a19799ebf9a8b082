/*
 * Turns touch buttons, tilt or a touch wheel into the truck's gas, brake and steering. Start binds
 * the truck, its lamps, its sounds and the dashboard through SetController, notes where the brake
 * buttons stand, then has ChangeController show the panel for the saved mode; each step relies on
 * the one before. After that Update ramps the inputs, runs lamps and sounds, and last writes to
 * the truck. The brake, gas and retarder steps share the brake lamps and a set of flags that keep
 * a sound from restarting each frame.
 */
#include "game/cab/mobile_buttons.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/cab/steering_wheel.hpp"
#include "game/cab/vehicle_camera_controller.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {
namespace {

constexpr float kGasRate = 0.75f;   // per second of pedal held
constexpr float kCruiseFloor = 40;  // km/h below which cruise control lets go
constexpr float kRetarderBrake = 0.1f;
constexpr float kTiltDeadZone = 0.02f;
constexpr float kRetarderMirrorOffset = 17.7f;

bool Pressed(const Ref<TouchButton>& button) {
    const TouchButton* b = button.Get();
    return b && b->pressing;
}

void Show(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Moves a value towards 1 while held and towards 0 once released. For the gas pedal with dt 0.02,
// 0.5 becomes 0.515 held and 0.47 released. The clamp lands exactly on 0 and 1, which BrakeStep
// and ReleaseStep compare against.
float Rise(float value, bool held, float up, float down, float dt) {
    return std::clamp(held ? value + up * dt : value - down * dt, 0.0f, 1.0f);
}

GameObject* FirstChild(GameObject* go) {
    Transform* child = go ? go->transform().GetChild(0) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

GameObject* ObjectOf(const Ref<TouchButton>& button) {
    TouchButton* b = button.Get();
    return b ? &b->gameObject() : nullptr;
}

}  // namespace

void MobileButtons::Start() {
    SetController();
    if (!enabled()) return;  // not the touch controller type: every control is hidden
    // Both positions must be read before ChangeController, which moves the buttons for tilt
    // steering; PlaceBrakeButtons(false) puts them back here.
    if (GameObject* brake = ObjectOf(brakeButton))
        orgBrakeButtonPos = brake->transform().localPosition();
    if (GameObject* air = ObjectOf(airButton)) orgAirBrakePos = air->transform().localPosition();
    ChangeController(Prefs::Controller());
    sensitivity = Prefs::Sensitivity();
    gravity = 1.5f;
}

void MobileButtons::OnDisable() {
    if (VehicleController* truck = carController.Get()) truck->semiAutomaticGear = false;
}

void MobileButtons::SetController() {
    carController = FindPlayerTruck();
    if (GameObject* camera = GameObject::FindWithTag("MainCamera")) {
        vc = camera->GetComponent<VehicleCameraController>();
    }
    VehicleController* truck = carController.Get();
    if (VehicleSettings::Instance().controllerType != VehicleSettings::ControllerType::Mobile) {
        if (truck) truck->semiAutomaticGear = false;
        for (const Ref<TouchButton>* b :
             {&gasButton, &leftButton, &rightButton, &brakeButton, &handbrakeButton, &airButton}) {
            Show(ObjectOf(*b), false);
        }
        if (SteeringWheel* wheel = steeringWheel.Get()) {
            if (Transform* panel = wheel->transform().parent()) Show(&panel->gameObject(), false);
        }
        Show(ccButton.Get(), false);
        Show(gearButton.Get(), false);
        // Start sees this through enabled() and stops before it sets up a steering mode.
        SetEnabled(false);
        return;
    }
    // Lamps, lens and sounds all belong to one truck, so a truck change has to run this again or
    // they would stay tied to the old one.
    GameObject* truckObject = truck ? &truck->gameObject() : nullptr;
    truckBrakeLight = DescendantByPath(truckObject, "Chassis/Lights/Brake");
    trailerBrakeLight = DescendantByPath(FindCoupledTrailer(), "Chassis/Lights/Brake");
    db = ComponentAtPath<DashboardButtons>(scene_paths::kDashboard);
    auto* lens = ComponentUnderPath<MeshRenderer>(truckBrakeLight.Get(), "Brake");
    brakeMaterial = lens ? lens->sharedMaterialPtr() : nullptr;
    airBrake = ComponentUnderPath<AudioSource>(truckObject, "Sounds/AirBrake");
    brakeOff = ComponentUnderPath<AudioSource>(truckObject, "Sounds/BrakeOff");
    retarder = ComponentUnderPath<AudioSource>(truckObject, "Sounds/Retarder");
    horn_ = ComponentUnderPath<AudioSource>(truckObject, "Sounds/Horn");
    if (truck) truck->semiAutomaticGear = true;
}

// Tilt steering does not read the left button, so mirrored puts the brake in its place. The flip
// goes on the first child, which leaves the button's own scale alone.
void MobileButtons::PlaceBrakeButtons(bool mirrored) {
    GameObject* brake = ObjectOf(brakeButton);
    GameObject* air = ObjectOf(airButton);
    const Vector3 scale = mirrored ? Vector3(-1, 1, 1) : Vector3(1, 1, 1);
    if (brake) {
        if (mirrored) {
            if (GameObject* left = ObjectOf(leftButton)) {
                brake->transform().SetLocalPosition(left->transform().localPosition());
            }
        } else {
            brake->transform().SetLocalPosition(orgBrakeButtonPos);
        }
        if (GameObject* image = FirstChild(brake)) image->transform().SetLocalScale(scale);
    }
    if (air) {
        if (mirrored) {
            Vector3 p = air->transform().localPosition();
            // The brake has to be moved first: the retarder takes its x from the brake's new
            // place, 100 giving 82.3, and keeps its own height.
            if (brake) p.x = brake->transform().localPosition().x - kRetarderMirrorOffset;
            air->transform().SetLocalPosition(p);
        } else {
            air->transform().SetLocalPosition(orgAirBrakePos);
        }
        if (GameObject* image = FirstChild(air)) image->transform().SetLocalScale(scale);
    }
}

void MobileButtons::ChangeController(int index) {
    Prefs::SetController(index);
    controllerType = static_cast<float>(index);
    // Update refreshes only the current mode's source but adds them all into steerInput, so a tilt
    // or wheel value left from the old mode would keep steering.
    gyroInput = 0;
    if (VehicleCameraController* rig = vc.Get()) rig->z = 0;
    steeringWheelInput = 0;

    VehicleSettings& settings = VehicleSettings::Instance();
    // An index outside 0 to 2 changes neither flag, and the choice of panel below follows the
    // flags, not the index.
    if (index == kButtons) {
        settings.useAccelerometerForSteering = false;
        settings.useSteeringWheelForSteering = false;
    } else if (index == kTilt) {
        settings.useAccelerometerForSteering = true;
        settings.useSteeringWheelForSteering = false;
    } else if (index == kWheel) {
        settings.useAccelerometerForSteering = false;
        settings.useSteeringWheelForSteering = true;
    }

    if (auto* down = ComponentUnderPath<RectTransform>(&gameObject(), "ManualGear/Down")) {
        if (index == kTilt) {
            down->sizeDelta = {148, 85};
            down->SetAnchoredPosition({-119.1f, 121.2f});
        } else {
            down->sizeDelta = {160, 85};
            down->SetAnchoredPosition({-294.7f, 42.3f});
        }
    }

    SteeringWheel* wheel = steeringWheel.Get();
    Transform* panelTransform = wheel ? wheel->transform().parent() : nullptr;
    GameObject* panel = panelTransform ? &panelTransform->gameObject() : nullptr;
    GameObject* buttonsPanel = FindIncludingHidden("UI/Controls/Button");
    GameObject* tiltPanel = FindIncludingHidden("UI/Controls/Accelerometer");
    DashboardButtons* dash = db.Get();
    // Points the dashboard's indicator buttons and the horn at the panel being shown; otherwise
    // SignalClick would tint, and UpdateHorn would read, buttons on a hidden panel.
    auto takeControlsFrom = [&](GameObject* from, GameObject* hornFrom) {
        if (dash) {
            dash->leftIndicatorButton = ComponentUnderPath<Image>(from, "SignalLeft");
            dash->rightIndicatorButton = ComponentUnderPath<Image>(from, "SignalRight");
        }
        hornButton = ComponentUnderPath<TouchButton>(hornFrom, "Horn");
    };

    if (settings.useSteeringWheelForSteering) {
        settings.useAccelerometerForSteering = false;
        if (panel && !panel->activeSelf()) {
            panel->SetActive(true);
            PlaceBrakeButtons(false);
        }
        Show(buttonsPanel, false);
        Show(tiltPanel, false);
        takeControlsFrom(panel, FindIncludingHidden("UI/Controls/SteeeringWheel"));
        if (wheel) wheel->SetChanges();
    } else if (settings.useAccelerometerForSteering) {
        Show(panel, false);
        Show(buttonsPanel, false);
        Show(tiltPanel, true);
        takeControlsFrom(tiltPanel, tiltPanel);
        PlaceBrakeButtons(true);
    } else {
        Show(panel, false);
        PlaceBrakeButtons(false);
        Show(DescendantByPath(&gameObject(), "Button"), true);
        Show(tiltPanel, false);
        takeControlsFrom(buttonsPanel, buttonsPanel);
    }
}

void MobileButtons::Update() {
    const float dt = Time::fixedDeltaTime();
    VehicleController* truck = carController.Get();
    const bool lowBeams = truck && truck->lowBeamHeadLightsOn;

    const bool gas = Pressed(gasButton);
    const bool brake = Pressed(brakeButton);
    gasInput = Rise(gasInput, gas, kGasRate, gravity, dt);
    brakeInput = Rise(brakeInput, brake, 1, gravity, dt);
    if (brake) {
        BrakeStep(dt, lowBeams);
    } else {
        ReleaseStep(dt, lowBeams);
    }

    UpdateHorn();
    UpdateAirBrake();
    UpdateRetarder(lowBeams);

    const int mode = static_cast<int>(controllerType);
    if (mode == kButtons) {
        // A sensitivity of 0.49 gives a rate of 0.7 held and 1.1 on release, so the steering
        // returns faster than it turns in.
        const float rate = (sensitivity + 0.51f) * 0.5f + 0.2f;
        leftInput = Rise(leftInput, Pressed(leftButton), rate, rate + 0.4f, dt);
        rightInput = Rise(rightInput, Pressed(rightButton), rate, rate + 0.4f, dt);
    } else if (mode == kTilt) {
        const float x = Input::acceleration().x;
        const float a = (x > -kTiltDeadZone && x < kTiltDeadZone) ? 0.0f : x;
        // The factor grows with the tilt, so small angles steer gently: at sensitivity 0.49 a
        // reading of 0.1 asks for 0.4 and 0.2 for the full 1.0. Larger tilts ask for more than 1,
        // hence the clamp after the blend.
        const float target = a * (std::fabs(x) * 10 + (sensitivity + 0.51f) * 3);
        gyroInput = std::clamp(Lerp(gyroInput, target, Time::deltaTime() * 6), -1.0f, 1.0f);
    } else if (mode == kWheel) {
        // A zero maximum angle would mean a division by zero, so the last input is kept instead.
        if (const SteeringWheel* wheel = steeringWheel.Get();
            wheel && wheel->maximumSteeringAngle != 0) {
            steeringWheelInput = wheel->wheelAngle / wheel->maximumSteeringAngle;
        }
    }

    // Lamps and sounds above follow the touches either way; only the truck's inputs depend on who
    // controls it.
    if (!truck || !IsPlayerControlled(*truck)) return;
    truck->gasInput = gasInput;
    if (truck->isCCOn) {
        // ccInput replaces the pedal. Pressing the gas or falling below 40 km/h cancels with the
        // warning flash, and the pedal's own value reaches the truck from the next frame.
        truck->gasInput = ccInput;
        if (truck->speed < kCruiseFloor || gas) CancelCruise(true);
    }
    // While the retarder is held its 0.1 replaces the pedal value; the two are not added.
    truck->brakeInput = Pressed(airButton) ? kRetarderBrake : brakeInput;
    truck->steerInput = -leftInput + rightInput + steeringWheelInput + gyroInput;
}

void MobileButtons::CancelCruise(bool warn) {
    if (DashboardButtons* dash = db.Get()) dash->CancelCC(warn);
}

void MobileButtons::ShowBrakeLights(bool on) {
    Show(truckBrakeLight.Get(), on);
    Show(trailerBrakeLight.Get(), on);
}

void MobileButtons::SetLens(float red, float alpha) {
    if (!brakeMaterial) return;
    Color c = brakeMaterial->color();
    c.r = red;
    c.a = alpha;
    brakeMaterial->SetColor(c);
}

// Callers pass dt * 15, so at dt 0.02 a frame covers 0.3 of the gap that is left: red goes from
// 0.7 to 0.79 on the way to 1.
void MobileButtons::LerpLens(float red, float alpha, float t) {
    if (!brakeMaterial) return;
    const Color c = brakeMaterial->color();
    SetLens(Lerp(c.r, red, t), Lerp(c.a, alpha, t));
}

void MobileButtons::BrakeStep(float dt, bool lowBeams) {
    // Arms the hiss for the next press of the gas. It stands ahead of the early return, so it is
    // set throughout the brake press.
    playAirBrake = true;
    isBrakeSetOff = false;
    // Once the input has reached 1 the blend stops, until ReleaseStep has seen it back at 0.
    if (isBrakeSetOn) return;
    if (!lowBeams) {
        CancelCruise(false);
        ShowBrakeLights(true);
    }
    LerpLens(1, 1, dt * 15);
    if (brakeInput == 1) isBrakeSetOn = true;
}

// Also runs at the start, as isBrakeSetOff begins false, and so puts the lamps in their released
// state. The lens dims while the input falls; the sound and the lamp objects wait until it reaches
// 0.
void MobileButtons::ReleaseStep(float dt, bool lowBeams) {
    if (isBrakeSetOff) return;
    LerpLens(0.7f, 0.35f, dt * 15);
    if (brakeInput != 0) return;
    isBrakeSetOff = true;
    isBrakeSetOn = false;
    // Armed by UpdateAirBrake when the hiss starts, so the release sound comes once after that and
    // not at each tap of the brake.
    if (playBrakeOff) {
        if (AudioSource* s = brakeOff.Get()) s->Play();
        playBrakeOff = false;
    }
    if (!lowBeams) ShowBrakeLights(false);
}

// isHornPlaying turns the held state into one start and one stop, and it changes even with no horn
// source.
void MobileButtons::UpdateHorn() {
    AudioSource* horn = horn_.Get();
    const bool held = Pressed(hornButton);
    if (held && !isHornPlaying) {
        isHornPlaying = true;
        if (horn) {
            horn->gameObject().SetActive(true);
            horn->Play();
        }
    } else if (!held && isHornPlaying) {
        isHornPlaying = false;
        if (horn) {
            horn->Stop();
            horn->gameObject().SetActive(false);
        }
    }
}

// The hiss needs a brake press before the gas, except the first time, as playAirBrake starts true.
// Letting go of the gas silences it and clears the flag until BrakeStep sets it again.
void MobileButtons::UpdateAirBrake() {
    const bool gas = Pressed(gasButton);
    AudioSource* hiss = airBrake.Get();
    if (gas && !isAirPlaying && playAirBrake) {
        if (hiss) {
            hiss->gameObject().SetActive(true);
            if (!airBrakes.empty()) {
                // The pick is used as an index, so Range must leave out its upper bound. A null
                // entry keeps the clip already on the source.
                const int pick = Random::Range(0, static_cast<int>(airBrakes.size()));
                if (airBrakes[static_cast<size_t>(pick)])
                    hiss->clip = airBrakes[static_cast<size_t>(pick)];
            }
            hiss->Play();
        }
        isAirPlaying = true;
        playBrakeOff = true;
    } else if (!gas && isAirPlaying) {
        if (hiss) hiss->gameObject().SetActive(false);
        isAirPlaying = false;
        playAirBrake = false;
    }
}

void MobileButtons::UpdateRetarder(bool lowBeams) {
    AudioSource* sound = retarder.Get();
    const bool held = Pressed(airButton);
    if (held && !isRetarderPlaying) {
        isRetarderPlaying = true;
        if (sound) {
            sound->gameObject().SetActive(true);
            sound->Play();
        }
        if (!lowBeams) {
            CancelCruise(false);
            ShowBrakeLights(true);
        }
        // Set once at the press, without a blend, and after the pedal's own step in the same
        // frame, so full brightness wins.
        SetLens(1, 1);
    }
    if (held && sound) {
        VehicleController* truck = carController.Get();
        const float speed = truck ? truck->speed / 100 : 0;
        const bool inside = truck && truck->isInterior;
        // At 50 km/h outside the cab the volume is 0.3 + 0.5 * 0.5 = 0.55 and the pitch 0.6;
        // inside, the volume is only 0.03.
        sound->volume = inside ? Lerp(0.01f, 0.05f, speed) : Lerp(0.3f, 0.8f, speed);
        sound->pitch = Lerp(0, 1.2f, speed);
    }
    if (!held && isRetarderPlaying) {
        isRetarderPlaying = false;
        if (sound) {
            sound->Stop();
            sound->gameObject().SetActive(false);
        }
        SetLens(0.7f, 0.4f);
        if (!lowBeams) ShowBrakeLights(false);
    }
}

}  // namespace lh
