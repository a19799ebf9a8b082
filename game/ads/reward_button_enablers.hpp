#pragma once
#include "engine/core/component.hpp"

namespace lh {

// On a reward button: each time it is shown it asks whether a rewarded video can be shown,
// records the answer for the whole game, and hides the button on its own "no". (An answer
// to another button's question leaves this one alone.)
class TvAdsCheckRewardEnable : public Component {
  public:
    void OnEnable() override;

  private:
    unsigned query_ = 0;  // the question in flight; answers to older ones are stale
};

// On a reward button: the first availability answer of the run, shared by every such button,
// sets its visibility; until it has arrived each one shown asks.
class TvAdsOnOffController : public Component {
  public:
    static inline bool AdEnable = true;
    static inline bool AdStateCheck = false;

    void OnEnable() override;
};

}  // namespace lh
