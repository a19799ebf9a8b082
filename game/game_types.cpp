/*
 * Passes one registry through the nine subsystems' registration functions, scene types first and
 * ads last.
 */
#include "game/game_types.hpp"

#include "game/ads/ads_types.hpp"
#include "game/cab/cab_types.hpp"
#include "game/condition/condition_types.hpp"
#include "game/environment/environment_types.hpp"
#include "game/garage/garage_types.hpp"
#include "game/jobs/jobs_types.hpp"
#include "game/menus/menus_types.hpp"
#include "game/scene/scene_types.hpp"
#include "game/start/start_types.hpp"

namespace lh {

// Each subsystem registers its own types; records before the components that hold them.
void RegisterGameTypes(ComponentRegistry& registry) {
    // The calls run in the order written and share only the registry. A new subsystem needs its
    // own call here, or this function leaves its types unregistered.
    RegisterSceneTypes(registry);
    RegisterCabTypes(registry);
    RegisterConditionTypes(registry);
    RegisterEnvironmentTypes(registry);
    RegisterGarageTypes(registry);
    RegisterJobsTypes(registry);
    RegisterMenusTypes(registry);
    RegisterStartTypes(registry);
    RegisterAdsTypes(registry);
}

}  // namespace lh
