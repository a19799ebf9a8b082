/*
 * Sells a repair or a full tank at a station: the trigger entry writes the gauge's live reading to
 * the prefs, quotes from it and opens the shared offer panel. Repair or Gas then runs from the
 * panel's pay button, or from RoadService::GrantService with rewarded set, which skips the charge.
 * Both fill the saved value and the gauge before service_panel::Release, which reads the gauges to
 * decide whether the truck may go.
 */
#include "game/condition/repair_and_gas.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/image.hpp"
#include "game/condition/service_panel.hpp"
#include "game/condition/service_quote.hpp"
#include "game/save/prefs.hpp"

namespace lh {

int RepairAndGas::RepairCost() const {
    return service_quote::StationRepair(Prefs::TruckDamage(), price);
}
int RepairAndGas::FuelCost() const { return service_quote::StationFuel(Prefs::Fuel(), price); }

void RepairAndGas::OnTriggerEnter(Collider& other) {
    // While hasEntered is set, further tagged colliders open nothing. A finished service leaves it
    // set, so the offer comes back only after an exit has cleared it.
    if (!other.gameObject().CompareTag("PlayerTraffic") || hasEntered) return;
    hasEntered = true;
    if (IsRepairShop()) {
        OfferRepair();
    } else {
        OfferFuel();
    }
}

void RepairAndGas::OnTriggerExit(Collider& /*other*/) {
    hasEntered = false;
    service_panel::HideOffer();
}

void RepairAndGas::OfferRepair() {
    Prefs::SetTruckDamage(service_panel::LiveCondition());
    const int cost = RepairCost();
    // The panel's button keeps this callback after the method returns, so it holds a Ref checked
    // at the click instead of a bare pointer to the zone.
    Ref<RepairAndGas> self = this;
    service_panel::ShowOffer(
        service_quote::RepairMessage(cost), service_quote::PayLabel(cost),
        [self] {
            if (RepairAndGas* zone = self.Get()) zone->Repair(false);
        },
        "Repair");
}

void RepairAndGas::OfferFuel() {
    // The quote and the charge go by the gauge as it reads now, not by the last autosave.
    Prefs::SetFuel(service_panel::LiveFuel());
    const int cost = FuelCost();
    Ref<RepairAndGas> self = this;
    service_panel::ShowOffer(
        service_quote::FuelMessage(service_quote::Litres(Prefs::Fuel()), cost),
        service_quote::PayLabel(cost),
        [self] {
            if (RepairAndGas* zone = self.Get()) zone->Gas(false);
        },
        "Gas");
}

void RepairAndGas::Repair(bool rewarded) {
    // Priced before the saved condition goes to 1; afterwards RepairCost would quote for a whole
    // truck.
    const int cost = RepairCost();
    Prefs::SetTruckDamage(1);
    if (!rewarded) {
        Prefs::SetMoney(Prefs::Money() - static_cast<float>(cost));
        Prefs::SetMoneySpent(Prefs::MoneySpent() + static_cast<float>(cost));
    }
    if (Image* gauge = service_panel::ConditionGauge()) gauge->SetFillAmount(1);
    service_panel::HideOffer();
    service_panel::Confirm(*this, "TruckDamage", "Truck\r\nRepaired!");
    service_panel::Release(false, true, false, rewarded);
}

void RepairAndGas::Gas(bool rewarded) {
    if (!rewarded) {
        const int cost = FuelCost();
        Prefs::SetMoney(Prefs::Money() - static_cast<float>(cost));
        Prefs::SetMoneySpent(Prefs::MoneySpent() + static_cast<float>(cost));
    }
    Prefs::SetFuel(1);
    if (Image* gauge = service_panel::FuelGauge()) gauge->SetFillAmount(1);
    service_panel::HideOffer();
    service_panel::Confirm(*this, "Fuel", "Truck\r\nRefilled!");
    service_panel::Release(true, false, false, rewarded);
}

}  // namespace lh
