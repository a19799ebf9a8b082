#pragma once
// Every component type the game's content names, registered once, for the benchmarks that
// load the real scenes and prefabs.
#include "engine/assets/registry.hpp"
#include "engine/registration/engine_types.hpp"
#include "game/game_types.hpp"
#include "platform/platform_types.hpp"

namespace lh::bench {

inline ComponentRegistry& GameRegistry() {
    static ComponentRegistry registry;
    static const bool filled = [] {
        RegisterEngineTypes(registry);
        RegisterPlatformTypes(registry);
        RegisterGameTypes(registry);
        return true;
    }();
    (void)filled;
    return registry;
}

}  // namespace lh::bench
