#include "app/longhaul/autopilot/autopilot_run.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/longhaul/autopilot/autopilot.hpp"
#include "app/longhaul/frontend.hpp"
#include "app/longhaul/launch_checks.hpp"
#include "app/longhaul/play/virtual_player.hpp"
#include "app/longhaul/quit_signals.hpp"
#include "app/longhaul/session.hpp"
#include "engine/core/random.hpp"
#include "platform/sky/date_time.hpp"

namespace lh::app {
namespace {

// Resident pages of this process, as the kernel counts them.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// FNV-1a over the end state's JSON: equal runs give equal hashes.
uint64_t HashOf(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

double Value(const RunOptions& options, const char* name) {
    const auto value = options.gameValue ? options.gameValue(name) : std::nullopt;
    return value ? *value : 0;
}

// The input a player gives the window: any key, click or touch takes the truck back.
bool TakesOver(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace

int RunAutopilot(const RunOptions& options, bool windowed) {
    CatchQuitSignals();
    if (options.seed) {
        Random::InitState(*options.seed);
        PinToday(2026, 6, 1);
    }
    const bool shooting = options.screenshot.has_value();
    std::unique_ptr<Frontend> frontend;
    if (windowed) {
        frontend = std::make_unique<Frontend>();
        Frontend::Options fo;
        fo.window.width = options.width;
        fo.window.height = options.height;
        fo.window.hidden = shooting;
        fo.window.vsync = !shooting;
        fo.audio = !shooting;
        if (!frontend->Init(fo)) {
            std::fprintf(stderr, "longhaul: no window; run with --headless to watch nothing\n");
            return kExitNotSaved;
        }
        // Nobody is there to close an ad: the service answers by itself, as headless.
        frontend->ads().Detach();
    }
    auto player = std::make_unique<VirtualPlayer>(options.width, options.height);
    Session session({.dataDir = options.dataDir,
                     .firstScene = options.firstScene,
                     .registerTypes = options.registerTypes,
                     .advanceAudio = !windowed});
    if (session.storeAccess() == StoreAccess::Refused) return kExitRefused;

    Autopilot autopilot(*player,
                        {.jobs = options.autopilotJobs, .print = [](const std::string& line) {
                             std::printf("%s\n", line.c_str());
                             std::fflush(stdout);
                         }});
    const double moneyBefore = Value(options, "money");
    const long residentBefore = ResidentKb();
    long residentAfterFirst = 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int64_t frame = 0, simulated = 0;
    bool windowOpen = true;
    // The step is fixed in every mode; a window's vsync at 60 Hz makes it real time. A seeded
    // run replays exactly headless and offscreen; in a window the stand-in's full-screen ads
    // hold the game for seconds of real time, so it may play otherwise.
    const float dt = options.frameSeconds;
    while (!QuitRequested() && windowOpen && (options.frames == 0 || frame < options.frames)) {
        if (autopilot.handedOver()) {
            // The game goes on as the player's, in the window's own frames.
            if (!frontend->Frame(session, dt)) break;
            ++frame;
            continue;
        }
        if (autopilot.done()) break;
        autopilot.BeforeFrame(dt);
        player->Frame(session, dt);
        ++frame;
        ++simulated;
        if (residentAfterFirst == 0 && autopilot.ledger().jobs().size() == 1) {
            residentAfterFirst = ResidentKb();
        }
        if (frontend && !shooting) {
            windowOpen = frontend->Show(session, dt, [&](const SDL_Event& e) {
                if (!autopilot.handedOver() && TakesOver(e)) {
                    autopilot.HandOver();
                    player.reset();  // the window's own input from here on
                    std::printf("autopilot: the player took over\n");
                    std::fflush(stdout);
                }
            });
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (shooting) frontend->Show(session, dt, [](const SDL_Event&) {});

    // The summary: what the jobs' lines add up to beside what the game saved.
    const JobLedger& ledger = autopilot.ledger();
    const double money = Value(options, "money");
    std::printf(
        "autopilot: %zu jobs, %d km, pay %.0f, services %.0f; money %.0f (%+.0f), "
        "level %.0f, company jobs %.0f, distance %.0f km, game time %.0f s, "
        "%.0f frames per second\n",
        ledger.jobs().size(), ledger.totalKm(), static_cast<double>(ledger.totalPay()),
        static_cast<double>(autopilot.servicesPaid()), money, money - moneyBefore,
        Value(options, "level"), Value(options, "jobs"), Value(options, "distance"),
        autopilot.gameSeconds(), wall > 0 ? static_cast<double>(simulated) / wall : 0.0);
    if (options.summaryJson) {
        std::printf("autopilot: state %016llx\n",
                    static_cast<unsigned long long>(HashOf(options.summaryJson())));
    }
    if (residentAfterFirst > 0) {
        const long now = ResidentKb();
        std::printf(
            "autopilot: resident %ld kB after the first job, %ld kB at the end (%+.2f %%), "
            "%ld kB at the start\n",
            residentAfterFirst, now,
            100.0 * static_cast<double>(now - residentAfterFirst) /
                static_cast<double>(residentAfterFirst),
            residentBefore);
    }
    if (autopilot.failed()) std::printf("autopilot: gave up: %s\n", autopilot.failure().c_str());
    if (shooting) {
        const Pixels pixels = frontend->ReadPixels();
        if (!WritePng(*options.screenshot, pixels)) return kExitNotSaved;
        std::printf("longhaul: wrote %s (%dx%d)\n", options.screenshot->c_str(), pixels.width,
                    pixels.height);
    }
    player.reset();
    session.Quit();
    const int saved = ReportFinalSave("played by the autopilot", session.dataDir());
    // Progress not saved is the worse news; a give-up with the game saved is its own answer.
    if (saved == kExitPlayed && autopilot.failed() && !autopilot.handedOver()) return kExitGaveUp;
    return saved;
}

}  // namespace lh::app
