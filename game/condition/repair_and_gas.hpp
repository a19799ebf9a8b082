#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace lh {

// A service station's zone beside the motorway: a repair shop or a filling station.
class RepairAndGas : public Component {
public:
    std::string Type;    // "Repair" for a repair shop; anything else is a filling station
    float price = 1;     // the station's price factor
    bool hasEntered = false;  // an offer is open for this zone
};

}  // namespace lh
