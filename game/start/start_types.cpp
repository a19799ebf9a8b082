#include "game/start/start_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/start/move_road.hpp"
#include "game/start/play_button.hpp"

namespace lh {

void RegisterStartTypes(ComponentRegistry& registry) {
    registry.Add<PlayButton>("PlayButton");
    registry.Add<MoveRoad>("MoveRoad")
        .Field("roadSpeed", &MoveRoad::roadSpeed)
        .Field("mountainSpeed", &MoveRoad::mountainSpeed)
        .Field("treeSpeed", &MoveRoad::treeSpeed)
        .Field("roads", &MoveRoad::roads)
        .Field("mountains", &MoveRoad::mountains)
        .Field("trees", &MoveRoad::trees)
        .Field("traffic", &MoveRoad::traffic);
}

}  // namespace lh
