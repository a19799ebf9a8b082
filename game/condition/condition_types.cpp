/*
 * Binds the condition components and their authored fields to the string names the registry knows
 * them by, each field through a member pointer.
 */
#include "game/condition/condition_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/condition/rescue_menu_button.hpp"
#include "game/condition/rescue_truck.hpp"
#include "game/condition/road_service.hpp"
#include "game/condition/truck_damage.hpp"
#include "game/condition/video_button.hpp"

namespace lh {

void RegisterConditionTypes(ComponentRegistry& registry) {
    registry.Add<TruckDamage>("TruckDamage").Field("isTrailer", &TruckDamage::isTrailer);
    // The field strings are separate from the C++ names: a member can be renamed here while its
    // string, and so the authored key, stays as it is.
    registry.Add<RepairAndGas>("RepairAndGas")
        .Field("Type", &RepairAndGas::Type)
        .Field("price", &RepairAndGas::price);
    registry.Add<RoadService>("RoadService");
    registry.Add<RescueTruck>("RescueTruck");
    registry.Add<RescueMenuButton>("RescueMenuButton").Field("action", &RescueMenuButton::action);
    registry.Add<VideoButton>("VideoButton");
}

}  // namespace lh
