#include "game/condition/condition_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/condition/truck_damage.hpp"

namespace lh {

void RegisterConditionTypes(ComponentRegistry& registry) {
    registry.Add<TruckDamage>("TruckDamage").Field("isTrailer", &TruckDamage::isTrailer);
    registry.Add<RepairAndGas>("RepairAndGas")
        .Field("Type", &RepairAndGas::Type)
        .Field("price", &RepairAndGas::price);
}

}  // namespace lh
