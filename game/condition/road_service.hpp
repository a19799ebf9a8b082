#pragma once
#include <string_view>

#include "engine/core/component.hpp"
#include "game/common/links.hpp"

namespace lh {

// The road service the wreck and run-out panels call ("Wreck", "FuelRunOut"): fuel or a
// repair brought to the stranded truck for the usual price and a call-out fee, and the engine
// started again. Also where a watched video's service grants arrive. Sits on the stations'
// root "Areas/Services", which stays shown, so its notices can time themselves.
class RoadService : public Component, public RoadServiceLink, public ServiceRewardLink {
  public:
    void OfferRoadService(std::string_view button) override;
    // "Repair" and "Gas" go to the station whose offer is open, "GasService" and
    // "RepairService" are the road service's, free.
    void GrantService(std::string_view tag) override;

    void GasService(bool rewarded, int cost);
    void RepairService(bool rewarded, int cost);
};

}  // namespace lh
