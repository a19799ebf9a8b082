#pragma once
#include <functional>

#include "game/autopilot/ground_path.hpp"

namespace lh::autopilot {

// The shortest forward path from one pose to another made of arcs of `radius` and straights
// (three pieces at most), sampled every `step` metres. Empty when none reaches (never for a
// positive radius, but the sums are checked rather than trusted). With `keepOff`, the
// shortest of those that pass no point it holds is taken, if any does.
using KeepOff = std::function<bool(const Vector2&)>;
GroundPath ShortestTurningPath(const GroundPose& from, const GroundPose& to, float radius,
                               float step = 0.5f, const KeepOff& keepOff = {});

}  // namespace lh::autopilot
