#include "app/longhaul/headless.hpp"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "app/longhaul/launch_checks.hpp"
#include "app/longhaul/play/scripted_run.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/session.hpp"
#include "engine/store/data_dir.hpp"

namespace lh::app {
namespace {
volatile std::sig_atomic_t quitRequested = 0;
void OnSignal(int) { quitRequested = 1; }

// A closed terminal (HUP) and Ctrl-\ (QUIT) end the run as Ctrl-C and TERM do: with the final
// save, not by losing the drive.
void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}
}  // namespace

int RunHeadless(const RunOptions& options) {
    CatchQuitSignals();
    ScriptedRun script;
    if (!script.Load(options)) return 2;
    // A scripted player lays the UI out on a screen of the given size, as a window would.
    std::unique_ptr<VirtualPlayer> player;
    if (script.active()) player = std::make_unique<VirtualPlayer>(options.width, options.height);
    Session session({.dataDir = options.dataDir,
                     .firstScene = options.firstScene,
                     .registerTypes = options.registerTypes,
                     .advanceAudio = true});
    if (session.storeAccess() == StoreAccess::Refused) return kExitRefused;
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
    const int saved =
        ReportFinalSave("ran " + std::to_string(frame) + " frames headless", session.dataDir());
    const int checked = script.Finish(options);
    return checked != 0 ? checked : saved;
}

}  // namespace lh::app
