#pragma once
#include <string>
#include <vector>

#include "game/autopilot/route_path.hpp"

namespace lh::app {

// The job's route as the game shows it: the pieces under "NavigationPath" sampled into one
// path from the depot gate (the end of the exit piece nearest `from`), plus each piece's
// name, which tells a junction from a road. Problems go to `problems`.
struct ReadRoute {
    RoutePath path;
    std::vector<std::string> pieceNames;
    std::vector<std::string> problems;
    bool IsJunction(float s) const;
    bool IsRoad(float s) const;
};
ReadRoute ReadJobRoute(const Vector2& from);

}  // namespace lh::app
