/*
 * Sells fuel or a repair at the roadside and hands out the services earned by a video. An offer
 * captures its quoted cost in the pay callback, which ends in GasService or RepairService;
 * GrantService reaches the same two methods free of charge, or passes a station's grant on to
 * RepairAndGas. Each service fills the saved value and the gauge, hides the offer and its notice,
 * and only then calls Release, which judges the truck by its gauges.
 */
#include "game/condition/road_service.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/condition/service_panel.hpp"
#include "game/condition/service_quote.hpp"
#include "game/save/prefs.hpp"

namespace lh {
namespace {

void Charge(int amount) {
    Prefs::SetMoney(Prefs::Money() - static_cast<float>(amount));
    Prefs::SetMoneySpent(Prefs::MoneySpent() + static_cast<float>(amount));
}

// The station the player is at; the first one when none has an offer open.
RepairAndGas* OpenStation() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    RepairAndGas* first = nullptr;
    // An entered zone wins wherever it comes in the list; the first zone is only the fallback.
    // Null is left for a scene with no stations.
    for (RepairAndGas* zone : scene->FindObjectsOfType<RepairAndGas>(true)) {
        if (zone->hasEntered) return zone;
        if (!first) first = zone;
    }
    return first;
}

}  // namespace

void RoadService::OfferRoadService(std::string_view button) {
    const bool fuel = button == "FuelRunOut";
    // Other button names are ignored, with no offer and no change to the prefs.
    if (!fuel && button != "Wreck") return;
    // Quoted from the gauges: the saved fuel may still be the last autosave's.
    int cost = 0;
    if (fuel) {
        Prefs::SetFuel(service_panel::LiveFuel());
        cost = service_quote::RoadFuel(Prefs::Fuel());
    } else {
        Prefs::SetTruckDamage(service_panel::LiveCondition());
        cost = service_quote::RoadRepair(Prefs::TruckDamage());
    }
    Ref<RoadService> self = this;
    // The message gets the bare cost and the button the total. With a cost of 120 and a fee of 50
    // the button would show 170, and the service charges the same 170, since cost is captured here
    // and not worked out again.
    service_panel::ShowOffer(
        service_quote::RoadServiceMessage(cost, fuel),
        service_quote::PayLabel(cost + service_quote::kServiceFee),
        [self, fuel, cost] {
            RoadService* service = self.Get();
            if (!service) return;
            if (fuel) {
                service->GasService(false, cost);
            } else {
                service->RepairService(false, cost);
            }
        },
        fuel ? "GasService" : "RepairService");
}

void RoadService::GrantService(std::string_view tag) {
    if (tag == "GasService") {
        // A rewarded service never reads its cost, so the zero is only a filler. These tags are
        // the video tags given to ShowOffer and must match them.
        GasService(true, 0);
    } else if (tag == "RepairService") {
        RepairService(true, 0);
    } else if (tag == "Repair" || tag == "Gas") {
        if (RepairAndGas* station = OpenStation()) {
            if (tag == "Repair") {
                station->Repair(true);
            } else {
                station->Gas(true);
            }
        }
    }
}

void RoadService::GasService(bool rewarded, int cost) {
    Prefs::SetFuel(1);
    if (!rewarded) Charge(cost + service_quote::kServiceFee);
    if (Image* gauge = service_panel::FuelGauge()) gauge->SetFillAmount(1);
    service_panel::HideOffer();
    // Hidden here and not left to Release, which returns before its own hiding when the truck is
    // still wrecked.
    SetActiveIfFound(FindIncludingHidden(scene_paths::kFuelRunOut), false);
    service_panel::Release(true, false, true, rewarded);
}

void RoadService::RepairService(bool rewarded, int cost) {
    Prefs::SetTruckDamage(1);
    if (!rewarded) Charge(cost + service_quote::kServiceFee);
    if (Image* gauge = service_panel::ConditionGauge()) gauge->SetFillAmount(1);
    service_panel::HideOffer();
    // A repaired truck with an empty tank makes Release return early, so the wreck notice is taken
    // down here.
    SetActiveIfFound(FindIncludingHidden(scene_paths::kWreckNotice), false);
    service_panel::Release(false, true, true, rewarded);
}

}  // namespace lh
