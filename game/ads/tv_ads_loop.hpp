#pragma once
#include "engine/core/component.hpp"

namespace lh {

// Follows the store key "removeads" (int, 1 = off): a second after it starts and then every
// five seconds it switches the service's permission to match. Nothing in the game writes the
// key, so it is in no scene. Switching ads on here never brings back those the shop removed.
class TvAdsLoopV3 : public Component {
  public:
    void Awake() override;
    void Start() override;
    // One check, as the loop makes it.
    static void Apply();

  private:
    Coroutine Loop();
};

}  // namespace lh
