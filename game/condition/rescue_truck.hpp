#pragma once
#include "engine/core/component.hpp"
#include "game/common/links.hpp"

namespace lh {

class GameObject;
class VehicleController;

// Road assistance, on the menu "UI/RescueMenu": for a fixed price or a watched video it puts
// a stuck truck back on the road, onto the nearest point of its route with the trailer
// coupled behind it, or without a trailer onto the nearest spawn point's truck spot. The
// menu pauses the game while it is open. The dashboard's speed guard calls Rescue directly.
class RescueTruck : public Component, public RoadAssistanceLink, public RescueRewardLink {
  public:
    static constexpr float kClearRadius = 15;  // traffic this near the drop-off point goes

    void ShowUI();
    void HideUI();
    void Video();
    // Moves the truck and charges unless rewarded; always ends with HideUI, and with nowhere
    // to go nothing moves and nothing is charged.
    void Rescue(bool rewarded) override;
    void RescueFromAd() override { Rescue(true); }

  private:
    bool RescueWithTrailer(VehicleController& truck);
    bool RescueToSpawnPoint(VehicleController& truck);
};

}  // namespace lh
