/*
 * Turns impact speed into wear. OnCollisionEnter accepts a hit while getDamage is set and lets
 * Cooldown set it again, then takes speed over a divisor from the trailer's saved value or from
 * the truck's gauge. The gauge holds the truck's live condition and the saved value is copied from
 * it after each hit. At 0 Wreck runs first, and ShowEngineMessage then stays quiet because it
 * finds the wreck panel showing. Collisions are counted in memory and stored on disable, pause or
 * quit.
 */
#include "game/condition/truck_damage.hpp"

#include <glm/geometric.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/collision.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/save/store_keys.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

constexpr float kCooldownSeconds = 3;
constexpr float kCargoMinSpeed = 3;  // units per second that the cargo shrugs off
constexpr float kCargoDivisor = 1000;
constexpr float kTruckDivisor = 800;
constexpr float kWreckThreshold = 0.05f;  // what is left at or below this is a wreck
constexpr float kEngineWarning = 0.3f;
constexpr float kMessageSeconds = 10;
constexpr float kCargoNoticeSeconds = 3;

bool AllMilestonesReached() {
    const Store& store = Store::Instance();
    return store.GetInt(store_keys::kCollisionMilestone10) == 1 &&
           store.GetInt(store_keys::kCollisionMilestone50) == 1 &&
           store.GetInt(store_keys::kCollisionMilestone100) == 1;
}

}  // namespace

void TruckDamage::Awake() {
    layer = Layers::NameToLayer("Road");
    // Without a gauge the truck's hits change nothing, since OnCollisionEnter returns before it
    // wears or counts.
    if (FindIncludingHidden("UI")) damage = ComponentAtPath<Image>(scene_paths::kTruckDamageGauge);
    if (AllMilestonesReached()) {
        // With all three milestones stored, hits are no longer counted and SaveCount leaves the
        // stored number alone.
        checkAcc = false;
    } else {
        accTimes = Store::Instance().GetInt(store_keys::kCollisionCount);
    }
}

// Searches below the gauge's parent, so "Wreck" and "Message" are siblings of the fill image. Null
// when the gauge, its parent or the child is absent.
GameObject* TruckDamage::GaugePanelChild(const char* name) const {
    Image* gauge = damage.Get();
    Transform* panel = gauge ? gauge->transform().parent() : nullptr;
    return panel ? DescendantByPath(&panel->gameObject(), name) : nullptr;
}

void TruckDamage::OnCollisionEnter(const Collision& collision) {
    if (!getDamage) return;
    // Cleared before the layer test, so a touch of the road also starts the cooldown. One crash
    // with many contacts therefore wears the truck once.
    getDamage = false;
    StartCoroutine(Cooldown());
    if (collision.gameObject && collision.gameObject->layer == layer) return;

    const float v = glm::length(collision.relativeVelocity);
    if (isTrailer) {
        if (v <= kCargoMinSpeed) return;
        // A hit at 20 units per second takes 0.02 off the cargo.
        Prefs::SetTrailerDamage(Prefs::TrailerDamage() - v / kCargoDivisor);
        StartCoroutine(ShowCargoDamage());
        return;
    }

    Image* gauge = damage.Get();
    if (!gauge) return;
    // At 20 units per second a hit takes 20 / 800 = 0.025: a fill of 0.5 drops to 0.475, while
    // 0.07 drops to 0.045, which is under the threshold and becomes 0.
    float c = gauge->fillAmount() - v / kTruckDivisor;
    if (c <= kWreckThreshold) c = 0;
    gauge->SetFillAmount(c);
    Prefs::SetTruckDamage(gauge->fillAmount());

    // The flag keeps further hits on a wreck from running Wreck again. The exact comparison with 0
    // works because the threshold above sets c to 0 outright.
    if (gauge->fillAmount() == 0 && !isRescueShowing) {
        isRescueShowing = true;
        Wreck();
    }
    // Must follow Wreck: a fill of 0 is also below the warning level, and only the active wreck
    // panel holds the message back.
    if (!messageShown && gauge->fillAmount() < kEngineWarning) ShowEngineMessage();
    if (checkAcc) accTimes += 1;
}

Coroutine TruckDamage::Cooldown() {
    co_await WaitForSeconds{kCooldownSeconds};
    getDamage = true;
}

void TruckDamage::Wreck() {
    SetActiveIfFound(FindIncludingHidden("UI/DashBoard/TruckDamage/Message"), false);
    SetActiveIfFound(GaugePanelChild("Wreck"), true);
    VehicleController* truck = FindPlayerTruck();
    if (truck && truck->engineRunning) truck->KillOrStartEngine(false);
    if (auto* buttons = ComponentAtPath<DashboardButtons>(scene_paths::kDashboard)) {
        buttons->isWreckOrFuelOut = true;
    }
}

void TruckDamage::ShowEngineMessage() {
    GameObject* wreck = GaugePanelChild("Wreck");
    if (wreck && wreck->activeSelf()) return;
    GameObject* message = GaugePanelChild("Message");
    if (!message) return;
    if (auto* text = ComponentUnderPath<Text>(message, "Image/Text")) {
        text->text = "Engine needs to be repaired!";
    }
    message->SetActive(true);
    StartCoroutine(HideEngineMessage());
    // Set only once the message is really up, so an attempt that found no panel is repeated on a
    // later hit.
    messageShown = true;
}

Coroutine TruckDamage::HideEngineMessage() {
    co_await WaitForSeconds{kMessageSeconds};
    // Looked up after the wait instead of held across it, as the panel may be destroyed within
    // those ten seconds.
    SetActiveIfFound(FindIncludingHidden("UI/DashBoard/TruckDamage/Message"), false);
}

Coroutine TruckDamage::ShowCargoDamage() {
    GameObject* bottom = FindIncludingHidden(scene_paths::kDashboardBottom);
    SetActiveIfFound(DescendantByPath(bottom, "CargoDamage"), true);
    SetActiveIfFound(DescendantByPath(bottom, "CurrentJob"), false);
    co_await WaitForSeconds{kCargoNoticeSeconds};
    // The pointer from before the wait may be stale by now, so the path is resolved again.
    bottom = FindIncludingHidden(scene_paths::kDashboardBottom);
    SetActiveIfFound(DescendantByPath(bottom, "CargoDamage"), false);
    SetActiveIfFound(DescendantByPath(bottom, "CurrentJob"), true);
}

void TruckDamage::SaveCount() const {
    // Only the truck counts; the trailer's copy of the count is stale and would overwrite it.
    if (checkAcc && !isTrailer) Store::Instance().SetInt(store_keys::kCollisionCount, accTimes);
}

void TruckDamage::OnDisable() { SaveCount(); }
void TruckDamage::OnApplicationQuit() { SaveCount(); }
void TruckDamage::OnApplicationPause(bool /*paused*/) { SaveCount(); }

}  // namespace lh
