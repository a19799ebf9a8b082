/*
 * Drives the cab's gauges from the player's truck and keeps track of its fuel. Start finds the
 * truck, builds the speed texts and launches a single loop. Fast ticks refresh labels and needles
 * and add up consumption; slow ticks take that sum off the fuel gauge, move the clock and act on
 * low fuel, an empty tank or a runaway speed. The gauge's fill amount is the working fuel level,
 * and totalConsumption carries fuel from the fast ticks to the slow ones.
 */
#include "game/cab/dashboard_inputs.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "platform/sky/sky_dome.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace lh {
namespace {

constexpr int kSlowUpdateTicks = 70;
constexpr float kKmhToMph = 0.62f;
constexpr float kLowFuel = 0.3f;
constexpr float kEmptyTank = 0.01f;
constexpr float kRunawaySpeed = 250;
constexpr float kFuelMessageSeconds = 10;

// Gear labels, prepared like the speed texts: "D2" .. "D12", "D0" for an unknown gear.
constexpr std::array<int, 7> kShownGears{2, 5, 6, 8, 10, 11, 12};
const std::array<std::string, 8> kDriveLabels{"D2", "D5", "D6", "D8", "D10", "D11", "D12", "D0"};
const std::string kNeutralLabel = "N";
constexpr float kRevNeedleRest = 136;                     // degrees at 0 rpm
constexpr float kRevNeedleDegreesPerRpm = 256.0f / 2500;  // to -120 degrees at 2,500 rpm
const std::string kReverseLabel = "R";

}  // namespace

int DashboardInputs::ShownGear(int currentGear) {
    if (currentGear < 0 || currentGear >= static_cast<int>(kShownGears.size())) return 0;
    return kShownGears[static_cast<size_t>(currentGear)];
}

std::string DashboardInputs::ClockText(float hour) {
    const int h = static_cast<int>(hour);
    // The fraction is cut to whole hundredths before it becomes minutes, so the most it can give
    // is 99 * 60 / 100 = 59.4, shown as 59, and the text never reads ":60". An hour of 7.5 gives
    // 50 hundredths, then 30 minutes.
    const double minutes = static_cast<int>((hour - std::floor(hour)) * 100) * 60 / 100.0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", h, static_cast<int>(std::lround(minutes)));
    return buffer;
}

void DashboardInputs::Start() {
    currentCarController = FindPlayerTruck();
    if (Scene* active = Scene::Active()) sky = active->FindObjectOfType<SkyDome>();
    const VehicleSettings& settings = VehicleSettings::Instance();
    if (settings.speedUnit == VehicleSettings::SpeedUnit::Mph) {
        if (Text* unit = SpeedType.Get()) unit->text = "MPH";
        isKmh = false;
    }
    // With no dashboard chosen, started_ stays false, so a later OnEnable does not start the loop
    // either.
    if (settings.dashboardType == VehicleSettings::DashboardType::None) {
        gameObject().SetActive(false);
        SetEnabled(false);
        return;
    }
    for (size_t i = 0; i < 200; ++i) _kmhStrings[i] = std::to_string(i);
    // Set only once the texts exist: an OnEnable before this point must not start a second loop or
    // show empty labels.
    started_ = true;
    StartCoroutine(DisplayLoop());
    SetLabels();
    ShowClock();  // the slow loop first runs some seconds in: the label's placeholder till then
}

void DashboardInputs::ShowClock() {
    if (Text* clock = Hour.Get(); clock && sky) clock->text = ClockText(sky->hour());
}

void DashboardInputs::OnEnable() {
    // Disabling stops the loop; enabled again later, it picks up where it was.
    if (started_) StartCoroutine(DisplayLoop());
}

void DashboardInputs::SetLabels() {
    currentCarController = FindPlayerTruck();
    if (Image* gauge = FuelGuage.Get()) gauge->SetFillAmount(Prefs::Fuel());
}

Coroutine DashboardInputs::DisplayLoop() {
    for (;;) {
        GetValues();
        // x restarts at 1 after a slow update, so GetValues2 runs on every 70th tick, 70 * 0.07 s
        // or about 4.9 s apart.
        if (x == kSlowUpdateTicks) {
            GetValues2();
            x = 0;
        }
        x += 1;
        co_await WaitForSeconds{shortWait};
    }
}

// Cuts the speed to a whole number: 90 km/h is 55.8 mph and reads 55. The result may refer to
// overflowSpeed_, so use it before the next call.
const std::string& DashboardInputs::SpeedText(float speed) {
    const float shown = isKmh ? speed : speed * kKmhToMph;
    const int whole = static_cast<int>(shown);
    if (whole >= 0 && whole < 200) return _kmhStrings[static_cast<size_t>(whole)];
    overflowSpeed_ = std::to_string(whole);
    return overflowSpeed_;
}

// A gear change hides the direction, so N wins over R. Gear 3 gives D8, and a gear outside 0 to 6
// takes the last label, D0.
const std::string& DashboardInputs::GearText(const VehicleController& truck) const {
    if (truck.changingGear) return kNeutralLabel;
    if (truck.direction != 1) return kReverseLabel;
    const int g = truck.currentGear;
    const bool known = g >= 0 && g < static_cast<int>(kShownGears.size());
    return kDriveLabels[known ? static_cast<size_t>(g) : kDriveLabels.size() - 1];
}

void DashboardInputs::GetValues() {
    VehicleController* truck = currentCarController.Get();
    if (!truck) return;
    if (Text* speed = (isInside ? KMHLabelInside : KMHLabel).Get()) {
        const std::string& text = SpeedText(truck->speed);
        if (speed->text != text) speed->text = text;
    }
    if (Text* gear = (isInside ? GearLabelInside : GearLabel).Get()) {
        const std::string& text = GearText(*truck);
        if (gear->text != text) gear->text = text;
    }
    // The dial spans 0 to 2,500 rpm over the speed dial's sweep: rpm / 70 from 100 degrees
    // would move the needle a mere 34 degrees over a truck engine's range.
    RPMNeedleRotation = truck->engineRPM * kRevNeedleDegreesPerRpm;
    if (GameObject* needle = RPMNeedle.Get()) {
        Vector3 angles = needle->transform().localEulerAngles();
        // At 1,250 rpm the needle has turned 128 degrees and stands at 8.
        angles.z = kRevNeedleRest - RPMNeedleRotation;
        needle->transform().SetLocalEulerAngles(angles);
    }
    if (GameObject* needle = KmhNeedle.Get()) {
        // The needle follows km/h even when the label shows mph: 100 km/h turns it 160 degrees, to
        // 136 - 160 = -24.
        KMHNeedleRotation = truck->speed * 1.6f;
        Vector3 angles = needle->transform().localEulerAngles();
        angles.z = 136 - KMHNeedleRotation;
        needle->transform().SetLocalEulerAngles(angles);
    }
    // Added once per tick, not scaled by elapsed time, so for the same consumption a change to
    // shortWait also changes the fuel burnt per second.
    totalConsumption += truck->currentConsumption * 4;
}

void DashboardInputs::GetValues2() {
    ShowClock();
    Image* gauge = FuelGuage.Get();
    if (gauge) {
        gauge->SetFillAmount(gauge->fillAmount() - totalConsumption);
        // Cleared once taken off, or the same fuel would be burnt again at the next slow update.
        totalConsumption = 0;
        // Both notices latch until RearmFuelNotices. A drop straight from above 0.3 to below 0.01
        // triggers both in this pass, and FuelRunOut then hides the low-fuel message.
        if (!messageShown && gauge->fillAmount() < kLowFuel) ShowFuelMessage();
        if (!isFuelRunOut && gauge->fillAmount() < kEmptyTank) FuelRunOut();
    }
    VehicleController* truck = currentCarController.Get();
    if (truck && truck->speed > kRunawaySpeed) {
        GameObject* ui = FindIncludingHidden("UI");
        if (auto* rescue = FindLinkOn<RoadAssistanceLink>(DescendantByPath(ui, "RescueMenu"))) {
            rescue->Rescue(true);
        }
    }
}

void DashboardInputs::ShowFuelMessage() {
    Image* gauge = FuelGuage.Get();
    Transform* panel = gauge ? gauge->transform().parent() : nullptr;
    GameObject* message = panel ? DescendantByPath(&panel->gameObject(), "Message") : nullptr;
    if (!message) return;
    if (auto* text = ComponentUnderPath<Text>(message, "Image/Text")) text->text = "Low fuel!";
    message->SetActive(true);
    StartCoroutine(HideFuelMessage());
    // Reached only when the message was found, so a missing panel is tried again at the next slow
    // update.
    messageShown = true;
}

Coroutine DashboardInputs::HideFuelMessage() {
    co_await WaitForSeconds{kFuelMessageSeconds};
    SetActiveIfFound(FindIncludingHidden("UI/DashBoard/Fuel/Message"), false);
}

void DashboardInputs::FuelRunOut() {
    SetActiveIfFound(FindIncludingHidden("UI/DashBoard/Fuel/Message"), false);
    Image* gauge = FuelGuage.Get();
    Transform* panel = gauge ? gauge->transform().parent() : nullptr;
    SetActiveIfFound(panel ? DescendantByPath(&panel->gameObject(), "FuelRunOut") : nullptr, true);
    VehicleController* truck = currentCarController.Get();
    if (truck && truck->engineRunning) truck->KillOrStartEngine(false);
    isFuelRunOut = true;
    if (auto* buttons = GetComponent<DashboardButtons>()) buttons->isWreckOrFuelOut = true;
}

}  // namespace lh
