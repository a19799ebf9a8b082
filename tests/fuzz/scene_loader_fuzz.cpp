// libFuzzer target for the scene and prefab loader. Built only with LONGHAUL_FUZZ=ON and
// clang; see tests/fuzz/CMakeLists.txt for how to run it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.hpp"
#include "tests/engine/assets/loader_fuzz_harness.hpp"
#include "tests/engine/assets/test_types.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lh::ComponentRegistry* registry = [] {
        auto* r = new lh::ComponentRegistry;  // lives for the whole run
        lh::test::RegisterTestTypes(*r);
        lh::Log::SetSink([](lh::Log::Level, std::string_view) {});  // bad input logs a lot
        return r;
    }();
    lh::test::LoadEverything(std::string_view(reinterpret_cast<const char*>(data), size),
                             *registry);
    return 0;
}
