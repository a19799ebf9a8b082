#include "app/longhaul/headless.hpp"

#include <csignal>
#include <cstdio>
#include <memory>

#include "app/longhaul/play/scripted_run.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/session.hpp"

namespace lh::app {
namespace {
volatile std::sig_atomic_t quitRequested = 0;
void OnSignal(int) { quitRequested = 1; }
}  // namespace

int RunHeadless(const RunOptions& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    ScriptedRun script;
    if (!script.Load(options)) return 2;
    // A scripted player lays the UI out on a screen of the given size, as a window would.
    std::unique_ptr<VirtualPlayer> player;
    if (script.active()) player = std::make_unique<VirtualPlayer>(options.width, options.height);
    Session session({.dataDir = options.dataDir,
                     .firstScene = options.firstScene,
                     .registerTypes = options.registerTypes,
                     .advanceAudio = true});
    int64_t frame = 0;
    for (; (options.frames == 0 || frame < options.frames) && !quitRequested; ++frame) {
        if (!player) {
            session.Step(options.frameSeconds);
            continue;
        }
        if (!script.Before(options.frameSeconds, player->queue())) break;
        if (auto shot = script.TakeScreenshotRequest()) {
            std::printf("longhaul: no picture headless, %s skipped\n", shot->c_str());
        }
        player->Frame(session, options.frameSeconds);
    }
    session.Quit();
    if (options.summaryLine) std::printf("%s\n", options.summaryLine().c_str());
    std::printf("longhaul: ran %lld frames headless, saved game in %s\n",
                static_cast<long long>(frame), session.dataDir().c_str());
    return script.Finish(options);
}

}  // namespace lh::app
