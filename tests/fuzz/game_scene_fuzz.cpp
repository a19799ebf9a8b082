// libFuzzer target: the scene and prefab loader over the game's own component types, as the
// game registers them. Built only with LONGHAUL_FUZZ=ON and clang (see CMakeLists.txt here).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/registry.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/registration/engine_types.hpp"
#include "engine/store/store.hpp"
#include "game/game_types.hpp"
#include "platform/platform_types.hpp"
#include "tests/engine/assets/loader_fuzz_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lh::ComponentRegistry* registry = [] {
        auto* r = new lh::ComponentRegistry;  // lives for the whole run
        lh::RegisterEngineTypes(*r);
        lh::RegisterPhysicsTypes(*r);
        lh::RegisterPlatformTypes(*r);
        lh::RegisterGameTypes(*r);
        lh::Log::SetSink([](lh::Log::Level, std::string_view) {});  // bad input logs a lot
        return r;
    }();
    // Components read and write the store as they wake: a fresh, in-memory one each time.
    lh::Store::Instance().Open(std::make_unique<lh::MemoryStoreBackend>());
    lh::test::LoadEverything(std::string_view(reinterpret_cast<const char*>(data), size),
                             *registry);
    return 0;
}
