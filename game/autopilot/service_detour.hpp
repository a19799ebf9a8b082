#pragma once
#include <optional>
#include <vector>

#include "game/autopilot/route_manoeuvre.hpp"
#include "game/autopilot/route_path.hpp"

namespace lh {

// The way off the road into a service station beside it and back on: the road's own line,
// eased sideways onto the station's apron and back, so the bends stay gentle at speed and
// the trailer follows in the truck's track.
struct ServiceDetour {
    std::vector<Vector2> in;   // from the road to the stop under the canopy
    std::vector<Vector2> out;  // from the stop back to the lane
    float rejoin = 0;          // arc length on the road where `out` is back on it
    float along = 0;           // arc length on the road beside the station
};

// `station` is where the station's zone stands and the way its traffic goes; the detour
// leaves `road` at `from` or, if that is further back, where the easing begins. Nothing
// when the station is not beside the road ahead, on its right.
std::optional<ServiceDetour> PlanServiceDetour(const RoutePath& road, float from,
                                               const GroundPose& station);

}  // namespace lh
