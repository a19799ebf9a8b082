#include "app/longhaul/headless.hpp"

#include <csignal>
#include <cstdio>

#include "app/longhaul/session.hpp"

namespace lh::app {
namespace {
volatile std::sig_atomic_t quitRequested = 0;
void OnSignal(int) { quitRequested = 1; }
}  // namespace

int RunHeadless(const RunOptions& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Session session({.dataDir = options.dataDir,
                     .firstScene = options.firstScene,
                     .registerTypes = options.registerTypes,
                     .advanceAudio = true});
    int64_t frame = 0;
    for (; (options.frames == 0 || frame < options.frames) && !quitRequested; ++frame) {
        session.Step(options.frameSeconds);
    }
    session.Quit();
    if (options.summaryLine) std::printf("%s\n", options.summaryLine().c_str());
    std::printf("longhaul: ran %lld frames headless, saved game in %s\n",
                static_cast<long long>(frame), session.dataDir().c_str());
    return 0;
}

}  // namespace lh::app
