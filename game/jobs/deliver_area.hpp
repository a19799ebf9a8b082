#pragma once
#include "engine/core/component.hpp"

namespace lh {

// A city's depot "Areas/DeliverAreas/" + city: the pick-up and drop-off area of its jobs.
// Its child "ParkPoint" is where the park spot of a job ending here is placed.
class DeliverArea : public Component {};

}  // namespace lh
