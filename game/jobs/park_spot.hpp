#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace lh {

// The marked spot at the destination depot into which the trailer is backed.
class ParkSpot : public Component {
  public:
    bool entered = false;  // the trailer is inside and the check is running
    float perc = 0;        // last parking progress, percent
    std::string lastMenu;  // prompt mode last shown
};

}  // namespace lh
