#include "app/longhaul/windowed.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/longhaul/frontend.hpp"
#include "app/longhaul/launch_checks.hpp"
#include "app/longhaul/play/scripted_run.hpp"
#include "app/longhaul/session.hpp"
#include "engine/core/log.hpp"

namespace lh::app {

int RunWindowed(const RunOptions& options) {
    const bool shooting = options.screenshot.has_value();
    ScriptedRun script;
    if (!script.Load(options)) return 2;
    Frontend frontend;
    Frontend::Options fo;
    fo.window.width = options.width;
    fo.window.height = options.height;
    fo.window.hidden = shooting;
    fo.window.vsync = !shooting;
    fo.audio = !shooting;
    if (!frontend.Init(fo)) {
        Log::Error("longhaul: no window; run with --headless to play without one");
        return 1;
    }
    if (options.fullscreen) frontend.window().ToggleFullscreen();
    frontend.overlay().visible = options.overlay;
    frontend.overlay().extraPanels = options.developerPanels;
    Session session({.dataDir = options.dataDir,
                     .firstScene = options.firstScene,
                     .registerTypes = options.registerTypes});
    if (session.storeAccess() == StoreAccess::Refused) return kExitRefused;

    // A screenshot steps by the fixed delta, so the same command gives the same picture; so
    // does a script, which also runs until it ends unless --frames stops it first.
    const bool fixedStep = shooting || script.active();
    // Nobody is there to close an ad: the service answers by itself, as in a headless run.
    if (fixedStep) frontend.ads().Detach();
    const int64_t frames =
        shooting && !script.active() ? std::max<int64_t>(options.frames, 1) : options.frames;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool failedShot = false;
    for (int64_t frame = 0; frames == 0 || frame < frames; ++frame) {
        float dt = options.frameSeconds;
        if (!fixedStep) {
            const auto now = Clock::now();
            dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0005f, 0.1f);
            last = now;
        }
        if (script.active() && !script.Before(dt, frontend.injected())) break;
        if (!frontend.Frame(session, dt)) break;
        if (auto shot = script.TakeScreenshotRequest()) {
            if (WritePng(*shot, frontend.ReadPixels())) {
                std::printf("longhaul: wrote %s\n", shot->c_str());
            } else {
                failedShot = true;
            }
        }
    }
    session.Quit();
    if (shooting) {
        const Pixels pixels = frontend.ReadPixels();
        if (!WritePng(*options.screenshot, pixels)) return 1;
        std::printf("longhaul: wrote %s (%dx%d)\n", options.screenshot->c_str(), pixels.width,
                    pixels.height);
    }
    // A screenshot's run reports its picture; a played one how its saving went.
    const int saved = shooting ? kExitPlayed : ReportFinalSave("played", session.dataDir());
    const int code = script.Finish(options);
    return code != 0 ? code : failedShot ? 1 : saved;
}

}  // namespace lh::app
