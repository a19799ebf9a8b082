// Indicators, hazard lights and cruise control of the dashboard.
#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/common/button_tints.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

constexpr int kLastBlinkStep = 9;  // left and right end after ten steps, five lit phases
constexpr float kCCStep = 0.03f;
constexpr float kCCBand = 3;  // km/h either side of the set speed left alone
constexpr float kCCReseedBand = 10;
constexpr float kCCMinEngageSpeed = 60;

void Tint(const Ref<Image>& image, const Color& c) {
    if (Image* i = image.Get()) i->color = c;
}

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}

Image* CruiseControlButton() { return ComponentAtPath<Image>("UI/Controls/CC/CC"); }

}  // namespace

// All lamps and buttons go dark first, so a change from left to right leaves nothing of the old
// side lit, and signalTime starts a new count of ten. Clicking the active direction again switches
// it off; LightBlinking uses that same path to end itself.
void DashboardButtons::SignalClick(std::string_view direction) {
    signalTime = 0;
    Tint(leftIndicator, kLampDark);
    Tint(rightIndicator, kLampDark);
    Show(truckLeftIndicator, false);
    Show(truckRightIndicator, false);
    Show(trailerLeftIndicator, false);
    Show(trailerRightIndicator, false);
    Tint(leftIndicatorButton, kTintOff);
    Tint(rightIndicatorButton, kTintOff);
    Tint(hazardButton, kTintOff);

    VehicleController* truck = carController.Get();
    GameObject* blinker =
        truck ? DescendantByPath(&truck->gameObject(), "Sounds/Blinker") : nullptr;

    if (direction == signal) {
        blinking = false;
        signal.clear();
        // Only the blink loop: switching the indicators off must not touch cruise control.
        if (blinkRoutine_ && !inBlinkStep_) StopCoroutine(blinkRoutine_);
        // During a blink step the loop itself is the caller and must not be stopped from inside.
        // It leaves by its own co_return, and only the handle is dropped here.
        blinkRoutine_ = {};
        SetActiveIfFound(blinker, false);
        return;
    }

    if (direction == "left") {
        Tint(leftIndicatorButton, kTintOn);
    } else if (direction == "right") {
        Tint(rightIndicatorButton, kTintOn);
    } else if (direction == "hazard") {
        Tint(hazardButton, kTintOn);
    }
    signal = std::string(direction);
    // A loop that is already running is kept and picks up the new direction at its next step, so
    // two loops never blink the lamps against each other.
    if (!blinking) blinkRoutine_ = StartCoroutine(LightBlinking());
    if (blinker) {
        blinker->SetActive(true);
        if (auto* sound = blinker->GetComponent<AudioSource>()) sound->Play();
    }
}

Coroutine DashboardButtons::LightBlinking() {
    bool isOn = true;
    blinking = true;
    while (blinking) {
        VehicleController* truck = carController.Get();
        if (auto* sound =
                truck ? ComponentUnderPath<AudioSource>(&truck->gameObject(), "Sounds/Blinker")
                      : nullptr) {
            if (isOn) {
                sound->Play();
            } else {
                sound->Stop();
            }
        }
        Signal(signal, isOn);
        isOn = !isOn;
        signalTime += 1;
        // Left and right stop when signalTime reaches 10; hazard runs until it is clicked off or
        // replaced. After a change of direction isOn carries on from the old phase, so the tenth
        // step may be a lit one, and SignalClick then darkens the lamps.
        if (signal != "hazard" && signalTime > kLastBlinkStep) {
            inBlinkStep_ = true;
            // A copy, because SignalClick clears signal while its argument is only a view.
            const std::string active = signal;
            SignalClick(active);
            inBlinkStep_ = false;
            blinking = false;
            co_return;
        }
        co_await WaitForSeconds{shortWait};
    }
}

// Works from the member signal, not the argument. The other side is left alone, as SignalClick has
// already darkened it.
void DashboardButtons::Signal(std::string_view /*direction*/, bool isOn) {
    const bool left = signal == "left" || signal == "hazard";
    const bool right = signal == "right" || signal == "hazard";
    const Color lamp = isOn ? kLampLit : kLampDark;
    if (left) {
        Tint(leftIndicator, lamp);
        Show(truckLeftIndicator, isOn);
        Show(trailerLeftIndicator, isOn);
    }
    if (right) {
        Tint(rightIndicator, lamp);
        Show(truckRightIndicator, isOn);
        Show(trailerRightIndicator, isOn);
    }
}

// Switching on needs more than 60 km/h. Switching off and a press at lower speed both end in
// CancelCC(true). After the toggle the flag is already false, so only warn gets that call past the
// early return there.
void DashboardButtons::ToggleCruiseControl() {
    VehicleController* truck = carController.Get();
    if (!truck) return;
    if (truck->speed > kCCMinEngageSpeed) {
        truck->isCCOn = !truck->isCCOn;
        if (truck->isCCOn) {
            ccSpeed = truck->speed;
            // A flash still pending from an earlier cancel would switch it off again.
            if (ccResetRoutine_) StopCoroutine(ccResetRoutine_);
            ccResetRoutine_ = {};
            if (Image* button = CruiseControlButton()) button->color = kTintOn;
            if (auto* controls = ComponentAtPath<MobileButtons>(scene_paths::kControls)) {
                // Starts from the throttle share that matches the speed: 80 km/h of a 100 km/h
                // maximum gives 0.8.
                controls->ccInput = truck->maxspeed > 0 ? truck->speed / truck->maxspeed : 0;
            }
            if (ccRoutine_) StopCoroutine(ccRoutine_);
            ccRoutine_ = StartCoroutine(CheckCC());
            return;
        }
    }
    CancelCC(true);
}

// Corrects the throttle every longWait seconds. The loop does not test isCCOn; it runs until
// CancelCC or a new engagement stops it.
Coroutine DashboardButtons::CheckCC() {
    Ref<MobileButtons> controls = ComponentAtPath<MobileButtons>(scene_paths::kControls);
    for (;;) {
        VehicleController* truck = carController.Get();
        MobileButtons* mb = controls.Get();
        if (truck && mb && truck->maxspeed > 0) {
            const float speed = truck->speed;
            float input = mb->ccInput;
            // With 80 set and a maximum of 100, speeds from 77 to 83 change nothing and 84 takes
            // off 0.03. At 91 the input is replaced by 0.91, and at 65 it is raised to at least
            // 0.8.
            if (speed > ccSpeed + kCCBand) input -= kCCStep;
            if (speed < ccSpeed - kCCBand) input += kCCStep;
            if (speed > ccSpeed + kCCReseedBand) input = speed / truck->maxspeed;
            // Far below the set speed (a climb), start from at least the set speed's throttle
            // rather than creeping up by a step every few seconds.
            if (speed < ccSpeed - kCCReseedBand) input = std::max(input, ccSpeed / truck->maxspeed);
            // A speed above maxspeed would otherwise ask for more than full throttle.
            mb->ccInput = std::clamp(input, 0.0f, 1.0f);
        }
        co_await WaitForSeconds{longWait};
    }
}

void DashboardButtons::CancelCC(bool warn) {
    VehicleController* truck = carController.Get();
    const bool wasOn = truck && truck->isCCOn;
    // With warn false nothing happens unless cruise control was on, so the brake pedal can call
    // this each frame without flashing the button.
    if (!wasOn && !warn) return;
    if (truck) truck->isCCOn = false;
    if (Image* button = CruiseControlButton()) button->color = kTintRefused;
    if (ccRoutine_) StopCoroutine(ccRoutine_);
    ccRoutine_ = {};
    if (ccResetRoutine_) StopCoroutine(ccResetRoutine_);
    ccResetRoutine_ = StartCoroutine(_CancelCC());
}

Coroutine DashboardButtons::_CancelCC() {
    co_await WaitForSeconds{shortWait};
    if (Image* button = CruiseControlButton()) button->color = kTintOff;
    if (VehicleController* truck = carController.Get()) truck->isCCOn = false;
    ccResetRoutine_ = {};
}

}  // namespace lh
