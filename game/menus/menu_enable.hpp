#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

class AudioClip;
class AudioSource;

// On the pause button "UI/Pause": while the menu is open the chase camera stops reacting,
// the game's sounds are muted under a looping menu tune and the menu map's camera is on;
// closing brings the game back by ramping the time scale up to full speed.
class MenuEnable : public Component, public PauseMenuLink {
  public:
    std::shared_ptr<AudioClip> song;
    Ref<GameObject> MenuNav;

    // The menu opened (it sets the time scale to 0 itself).
    void Enabled();
    // The menu closed.
    void Disabled();

    std::shared_ptr<AudioClip> MenuSong() const override { return song; }
    // From the ramp's first speed up to full speed (the payout panel's Continue too).
    void RampToFullSpeed() override;

    static constexpr float kRampStartScale = 0.02f;
    static constexpr float kRampStartStep = 0.0004f;

  private:
    Coroutine Ramp();
    void StopRamp();

    Ref<AudioSource> tune_;
    // The sources this opening muted, so closing gives back only those.
    std::vector<Ref<AudioSource>> muted_;
    CoroutineId ramp_;
};

}  // namespace lh
