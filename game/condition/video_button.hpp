#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace lh {

// Authored on the watch buttons of the service offer and the road-assistance menu, beside
// their Button: a click asks the ads bridge for a rewarded video granting the armed tag. When
// no video can be shown the label says so and the button rests for a while (in real time: the
// rescue menu pauses the game), so the player is not left tapping a dead button.
class VideoButton : public Component {
  public:
    static constexpr float kRestSeconds = 8;

    // "Watch Video", usable, and a click now asks for `tag`; a rest in progress is cut short.
    void Arm(std::string_view tag);
    void Request();

  private:
    void Rest();
    Coroutine EndRest(unsigned serial);
    void SetLabel(const char* caption);

    std::string tag_;
    unsigned serial_ = 0;  // bumped by every arm and rest, so an old rest ends nothing
};

}  // namespace lh
