#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Image;

// Collision damage, on the player's truck and on the job's trailer: the truck's hits wear
// down the condition gauge on the dashboard (and wreck the truck at 0), the trailer's wear
// down the cargo condition. The truck's instance also counts collisions.
class TruckDamage : public Component {
  public:
    Ref<Image> damage;  // "UI/DashBoard/TruckDamage/Radial"
    bool isTrailer = false;
    bool isRescueShowing = false;
    int layer = -1;  // contacts with the "Road" layer do no damage
    bool getDamage = true;
    bool messageShown = false;
    int accTimes = 0;
    bool checkAcc = true;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

    void Wreck();
    void ShowEngineMessage();
    // The cargo-damage line replaces the current-job line for a moment.
    Coroutine ShowCargoDamage();

  private:
    Coroutine Cooldown();
    Coroutine HideEngineMessage();
    void SaveCount() const;
    GameObject* GaugePanelChild(const char* name) const;
};

}  // namespace lh
