#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace lh {

// A service station's zone beside the motorway: a repair shop or a filling station. The
// player's truck driving in opens the offer "UI/RepairGas"; anything leaving closes it.
class RepairAndGas : public Component {
  public:
    std::string Type;         // "Repair" for a repair shop; anything else is a filling station
    float price = 1;          // the station's price factor (a litre's price at a filling station)
    bool hasEntered = false;  // an offer is open for this zone

    bool IsRepairShop() const { return Type == "Repair"; }
    // What the offer quotes and a paid service takes: the condition from its saved copy, the
    // fuel from the copy taken at the entry.
    int RepairCost() const;
    int FuelCost() const;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Repair(bool rewarded);
    void Gas(bool rewarded);

  private:
    void OfferRepair();
    void OfferFuel();
};

}  // namespace lh
