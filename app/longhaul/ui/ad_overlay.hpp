#pragma once
#include <SDL.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/adservice/ad_helper.hpp"
#include "platform/adservice/toast_queue.hpp"

namespace lh::app {

class Fonts;

// What the stand-in advertising service shows, drawn over the game: a full-window video or
// interstitial with its countdown and close/skip buttons (the game frozen, silent and deaf
// to input meanwhile), banner strips, native cards and the toasts.
class AdOverlay {
  public:
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(float px, float py) const {
            return px >= x && py >= y && px < x + w && py < y + h;
        }
    };
    // Where the buttons of the full-window ad and of the native cards are, in pixels.
    struct Layout {
        Rect skip, close;
        std::vector<Rect> nativeCards;  // one per native card, in ShownPlacements order
        std::vector<Rect> nativeClose;  // as the cards; empty where it cannot be closed
    };

    AdOverlay() = default;
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Full-window ads wait for this overlay's answer from now on.
    void Attach(std::shared_ptr<AdHelper> helper);
    void Detach();

    // Once a frame: what the service shows now, and the toasts.
    void Update(double now);
    // A full-window ad covers the game.
    bool blocking() const { return presenting_; }
    // Seconds of the video still to watch (0 once it may be closed with its reward).
    double remaining(double now) const;
    bool rewarded() const { return IsRewarded(presentation_.kind); }

    // The player's answers. Close counts only once the countdown is over; Skip leaves early
    // (a rewarded video then pays nothing).
    bool Close(double now);
    void Skip();

    // An SDL event in window coordinates; true when the overlay took it (a press on the ad or
    // anything while it covers the game). Releases always pass, so held controls let go.
    bool Handle(const SDL_Event& event, int windowW, int windowH, int drawW, int drawH, double now);

    void Draw(ImDrawList& list, const Fonts& fonts, float w, float h, double now);
    Layout LayoutFor(float w, float h) const;

    const std::vector<std::string>& placements() const { return placements_; }
    size_t toastCount() const { return toasts_.size(); }
    const Toast* currentToast() const { return toasts_.empty() ? nullptr : &toasts_.front(); }

  private:
    void DrawFullWindow(ImDrawList& list, const Fonts& fonts, float w, float h, double now);
    void DrawPlacements(ImDrawList& list, const Fonts& fonts, float w, float h) const;
    void DrawToast(ImDrawList& list, const Fonts& fonts, float w, float h, double now) const;
    bool Press(float x, float y, float w, float h, double now);

    std::shared_ptr<AdHelper> helper_;
    uint64_t revision_ = ~uint64_t{0};
    AdPresentation presentation_;
    bool presenting_ = false;
    double shownAt_ = 0;
    std::vector<std::string> placements_;
    std::vector<Toast> toasts_;
    double toastShownAt_ = -1;
    Toast incoming_;
};

// The stand-in service's settings: the default lets a player try every rewarded path (always
// fills, a video completes after 2 s), then LONGHAUL_ADS, then the command line's text
// ("fill=0.5,outcome=random,delay=1,video=5"; see ParseAdServiceSettings).
AdServiceSettings StandInAdSettings(const char* environment, const std::string& option);

}  // namespace lh::app
