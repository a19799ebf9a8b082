/*
 * Holds what the stations and the road service share: reading the gauges, the one offer panel, the
 * confirmation notice and the steps after a service. A caller saves a live reading, quotes from it
 * and calls ShowOffer; when the service is given it sets the pref and the gauge to 1, calls
 * HideOffer and ends with Release. That order matters, because Release reads the gauges back.
 */
#include "game/condition/service_panel.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/condition/truck_damage.hpp"
#include "game/condition/video_button.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh::service_panel {
namespace {

constexpr float kEmptyTank = 0.01f;  // below this the tank has run out

// The path is taken by value so that the coroutine owns it across the wait; a reference could
// outlive the caller's string. The object is looked up again after the wait, so no pointer is held
// meanwhile.
Coroutine HideAfter(std::string path, float seconds) {
    co_await WaitForSeconds{seconds};
    SetActiveIfFound(FindIncludingHidden(path), false);
}

void SetText(std::string_view path, std::string_view value) {
    if (auto* text = ComponentAtPath<Text>(path)) text->text = value;
}

}  // namespace

Image* ConditionGauge() { return ComponentAtPath<Image>(scene_paths::kTruckDamageGauge); }
Image* FuelGauge() { return ComponentAtPath<Image>(scene_paths::kFuelGauge); }

float LiveCondition() {
    const Image* gauge = ConditionGauge();
    // Falls back to the saved value without a gauge, which is why the services write both the pref
    // and the gauge.
    return gauge ? gauge->fillAmount() : Prefs::TruckDamage();
}
float LiveFuel() {
    const Image* gauge = FuelGauge();
    return gauge ? gauge->fillAmount() : Prefs::Fuel();
}

bool ShowOffer(std::string_view message, std::string_view payLabel, std::function<void()> pay,
               std::string_view videoTag) {
    GameObject* panel = FindIncludingHidden("UI/RepairGas");
    if (!panel) return false;
    panel->SetActive(true);
    SetText("UI/RepairGas/Bg/Text", message);
    SetText("UI/RepairGas/Bg/Pay/Text", payLabel);
    if (auto* button = ComponentAtPath<Button>("UI/RepairGas/Bg/Pay")) {
        // The panel is shared by all offers, so the last offer's callback must go first; otherwise
        // one click would run and charge both.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(pay));
    }
    if (auto* watch = ComponentAtPath<VideoButton>("UI/RepairGas/Bg/Watch")) watch->Arm(videoTag);
    return true;
}

void HideOffer() { SetActiveIfFound(FindIncludingHidden("UI/RepairGas"), false); }

void Confirm(Component& host, std::string_view gauge, std::string_view text) {
    const std::string message = "UI/DashBoard/" + std::string(gauge) + "/Message";
    SetText(message + "/Image/Text", text);
    SetActiveIfFound(FindIncludingHidden(message), true);
    // The timer runs on the host, so it is started only on an active one. The host has to stay
    // active for the notice to be taken down.
    if (host.isActiveAndEnabled()) host.StartCoroutine(HideAfter(message, kConfirmationSeconds));
}

void Release(bool refilled, bool repaired, bool startEngine, bool rewarded) {
    GameObject* dashboard = FindIncludingHidden(scene_paths::kDashboard);
    if (refilled) {
        // This and the damage flags below are reset before the early return, so the warnings can
        // come again even if the truck is still held by its other trouble.
        if (auto* notices = FindLinkOn<FuelNoticesLink>(dashboard)) notices->RearmFuelNotices();
    }
    VehicleController* truck = FindPlayerTruck();
    if (repaired && truck) {
        // A repaired truck can be wrecked, and warned about, again.
        for (auto* damage : truck->gameObject().GetComponentsInChildren<TruckDamage>(true)) {
            if (damage->isTrailer) continue;
            damage->isRescueShowing = false;
            damage->messageShown = false;
        }
    }
    // Wrecked and dry at once, one service alone leaves the truck standing.
    if (LiveCondition() <= 0 || LiveFuel() < kEmptyTank) return;
    if (startEngine && truck && !truck->engineRunning) truck->KillOrStartEngine(rewarded);
    SetActiveIfFound(FindIncludingHidden(scene_paths::kFuelRunOut), false);
    SetActiveIfFound(FindIncludingHidden(scene_paths::kWreckNotice), false);
    // The lock is lifted last, only once both condition and fuel have passed the check above.
    if (auto* lock = FindLinkOn<EngineLockLink>(dashboard)) lock->SetWreckOrFuelOut(false);
}

}  // namespace lh::service_panel
