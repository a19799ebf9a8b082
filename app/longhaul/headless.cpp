#include "app/longhaul/headless.hpp"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/core/main_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/store_system.hpp"

namespace lh::app {
namespace {
volatile std::sig_atomic_t quitRequested = 0;
void OnSignal(int) { quitRequested = 1; }
}  // namespace

int RunHeadless(const RunOptions& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::optional<std::filesystem::path> overrideDir;
    if (options.dataDir) overrideDir = *options.dataDir;
    const std::filesystem::path dir = DataDir(overrideDir);
    OpenStoreAt(dir);

    Scene scene("Empty");
    Scene::SetActive(&scene);
    MainLoop loop;
    StoreCommitSystem commit;
    loop.AddSystem(&commit);

    for (int64_t frame = 0; (options.frames == 0 || frame < options.frames) && !quitRequested;
         ++frame) {
        loop.Step(options.frameSeconds);
    }
    loop.SendApplicationQuit();
    std::printf("longhaul: ran %lld frames headless, saved game in %s\n",
                static_cast<long long>(options.frames), dir.c_str());
    Scene::SetActive(nullptr);
    return 0;
}

}  // namespace lh::app
