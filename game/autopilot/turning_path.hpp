#pragma once
#include "game/autopilot/ground_path.hpp"

namespace lh::autopilot {

// The shortest forward path from one pose to another made of arcs of `radius` and straights
// (three pieces at most), sampled every `step` metres. Empty when none reaches (never for a
// positive radius, but the sums are checked rather than trusted).
GroundPath ShortestTurningPath(const GroundPose& from, const GroundPose& to, float radius,
                               float step = 0.5f);

}  // namespace lh::autopilot
