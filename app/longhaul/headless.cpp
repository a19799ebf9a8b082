/*
 * Runs a game session without a window, for a set number of frames or until a quit is requested.
 * Without a script the session is stepped directly; with one, the script fills a virtual player's
 * queue before each frame and the player drives the session. The exit code then combines the
 * outcome of the script and of the final save.
 */
#include "app/longhaul/headless.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "app/longhaul/launch_checks.hpp"
#include "app/longhaul/play/scripted_run.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/quit_signals.hpp"
#include "app/longhaul/session.hpp"
#include "engine/store/data_dir.hpp"

namespace lh::app {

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
    // A frame count of 0 means no limit. With 3, frames 0 to 2 run and `frame` ends at 3, the
    // number reported below.
    for (; (options.frames == 0 || frame < options.frames) && !QuitRequested(); ++frame) {
        if (!player) {
            session.Step(options.frameSeconds);
            continue;
        }
        // The script ends the run here, before the frame is played or counted.
        if (!script.Before(options.frameSeconds, player->queue())) break;
        if (auto shot = script.TakeScreenshotRequest()) {
            std::printf("longhaul: no picture headless, %s skipped\n", shot->c_str());
        }
        player->Frame(session, options.frameSeconds);
    }
    // Quit comes before the save is reported, so the report covers what quitting wrote.
    session.Quit();
    if (options.summaryLine) std::printf("%s\n", options.summaryLine().c_str());
    const int saved =
        ReportFinalSave("ran " + std::to_string(frame) + " frames headless", session.dataDir());
    const int checked = script.Finish(options);
    // A script's failure code wins over the save's result, which is returned only when the script
    // gives 0.
    return checked != 0 ? checked : saved;
}

}  // namespace lh::app
