/*
 * Ties the start screen's authored field names to component members through the registry. State
 * that the components build for themselves while running is left unregistered.
 */
#include "game/start/start_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/start/move_road.hpp"
#include "game/start/welcome_buttons.hpp"
#include "game/start/welcome_init.hpp"
#include "game/start/wheel_spin.hpp"

namespace lh {

void RegisterStartTypes(ComponentRegistry& registry) {
    // A record, because SpinClip is a value held inside components: WheelSpin has one as `clip`
    // and WelcomeInit one as `spin`.
    registry.AddRecord<SpinClip>("SpinClip")
        .Field("axis", &SpinClip::axis)
        .Field("degreesPerSecond", &SpinClip::degreesPerSecond);
    registry.Add<WheelSpin>("WheelSpin").Field("clip", &WheelSpin::clip);
    registry.Add<WelcomeInit>("WelcomeInit")
        .Field("spin", &WelcomeInit::spin)
        .Field("fogColor", &WelcomeInit::fogColor)
        .Field("fogEndDistance", &WelcomeInit::fogEndDistance);
    registry.Add<WelcomeButtons>("WelcomeButtons").Field("Button", &WelcomeButtons::Button);
    // The spawned copies, the selected vehicle and the running flag are left out, since Awake and
    // MoveTraffic set them; `w` is included, so a scene can change the step interval.
    registry.Add<MoveRoad>("MoveRoad")
        .Field("roadSpeed", &MoveRoad::roadSpeed)
        .Field("mountainSpeed", &MoveRoad::mountainSpeed)
        .Field("treeSpeed", &MoveRoad::treeSpeed)
        .Field("roads", &MoveRoad::roads)
        .Field("mountains", &MoveRoad::mountains)
        .Field("trees", &MoveRoad::trees)
        .Field("traffic", &MoveRoad::traffic)
        .Field("w", &MoveRoad::w);
}

}  // namespace lh
