/*
 * Shows the ads and toasts of the advertising service over the game and sends the player's answers
 * back to it. Update copies the service's state into presentation_ and placements_ when its
 * revision changes, and input and drawing work from those copies. LayoutFor gives both the same
 * rectangles, so a press lands on what was drawn. The countdown is derived from shownAt_ and the
 * caller's clock, so Update, Handle and Draw need times from the same clock.
 */
#include "app/longhaul/ui/ad_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/longhaul/ui/fonts.hpp"
#include "platform/adservice/ad_placement.hpp"

namespace lh::app {
namespace {

constexpr ImU32 kShade = IM_COL32(6, 8, 14, 246);
constexpr ImU32 kCard = IM_COL32(22, 27, 38, 250);
constexpr ImU32 kAccent = IM_COL32(255, 158, 31, 255);
constexpr ImU32 kInk = IM_COL32(245, 247, 252, 255);
constexpr ImU32 kMuted = IM_COL32(168, 178, 199, 255);
constexpr ImU32 kDark = IM_COL32(20, 23, 31, 255);
constexpr ImU32 kButton = IM_COL32(48, 56, 74, 255);

// cx is the middle of the text and y its top. The huge maximum width and the wrap width of 0 keep
// the text on one line while it is measured.
void Centered(ImDrawList& list, ImFont* font, float size, float cx, float y, ImU32 colour,
              const char* text) {
    const ImVec2 extent = font->CalcTextSizeA(size, 1e6f, 0, text);
    list.AddText(font, size, ImVec2(cx - extent.x / 2, y), colour, text);
}

void Box(ImDrawList& list, const AdOverlay::Rect& r, ImU32 fill, float rounding) {
    list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), fill, rounding);
}

void ButtonBox(ImDrawList& list, const Fonts& fonts, const AdOverlay::Rect& r, ImU32 fill,
               ImU32 ink, const char* caption) {
    Box(list, r, fill, 10);
    // The caption takes half the box height up to 26 pixels: a 44-pixel button gets 22, a 72-pixel
    // one gets 26.
    const float size = std::min(26.0f, r.h * 0.5f);
    Centered(list, fonts.Nearest(size), size, r.x + r.w / 2, r.y + (r.h - size) / 2, ink, caption);
}

bool IsNative(const std::string& id) { return AdKindOf(id) == AdKind::Native; }

}  // namespace

AdOverlay::~AdOverlay() { Detach(); }

// Detaching first tells the previous helper that its front end is gone before the new one is told
// it has one. A null helper leaves the overlay detached.
void AdOverlay::Attach(std::shared_ptr<AdHelper> helper) {
    Detach();
    helper_ = std::move(helper);
    if (helper_) helper_->AttachFrontEnd(true);
}

void AdOverlay::Detach() {
    if (helper_) helper_->AttachFrontEnd(false);
    helper_.reset();
    presenting_ = false;
}

void AdOverlay::Update(double now) {
    if (helper_) {
        const uint64_t revision = helper_->screenRevision();
        // revision_ starts with all bits set, so a helper's ordinary first revision counts as a
        // change and gets read.
        if (revision != revision_) {
            revision_ = revision;
            // The countdown restarts only for a different presentation id. A revision that changes
            // something else, such as a banner, while the same ad stays up leaves shownAt_ alone.
            const uint64_t before = presenting_ ? presentation_.id : 0;
            presenting_ = helper_->CurrentPresentation(presentation_);
            if (presenting_ && presentation_.id != before) shownAt_ = now;
            helper_->ShownPlacements(placements_);
        }
    }
    // Toasts one after another, each for its own time.
    while (ToastQueue::Global().Pop(incoming_)) {
        toasts_.push_back(incoming_);
        // The backlog stays within kCapacity by dropping the oldest toast.
        if (toasts_.size() > ToastQueue::kCapacity) toasts_.erase(toasts_.begin());
    }
    if (toasts_.empty()) return;
    // A negative toastShownAt_ means that no toast is being timed. The front toast's clock starts
    // when it reaches the front, not when it was queued, and at most one toast expires per call.
    if (toastShownAt_ < 0) toastShownAt_ = now;
    if (now - toastShownAt_ >= toasts_.front().seconds()) {
        toasts_.erase(toasts_.begin());
        toastShownAt_ = toasts_.empty() ? -1 : now;
    }
}

// With a 5 s video shown at 10, the result is 3 at 12 and stays 0 from 15 on.
double AdOverlay::remaining(double now) const {
    if (!presenting_) return 0;
    return std::max(0.0, presentation_.videoSeconds - (now - shownAt_));
}

// The result is the helper's reply, so false can also mean that the answer was not accepted.
// presenting_ drops at once, without waiting for the next Update, and the game gets its input back
// immediately.
bool AdOverlay::Close(double now) {
    if (!presenting_ || remaining(now) > 0) return false;
    const bool answered = helper_ && helper_->AnswerPresentation(presentation_.id, true);
    presenting_ = false;
    return answered;
}

// Unlike Close, this does not look at the countdown. Press and Handle check that time is left
// before they call it, because its answer is the one for an unfinished video.
void AdOverlay::Skip() {
    if (!presenting_) return;
    if (helper_) helper_->AnswerPresentation(presentation_.id, false);
    presenting_ = false;
}

// Depends only on the window size and placements_. At 1280 by 720 the skip button is 256 wide at x
// 1000, and the close button is 358.4 wide at x 460.8, y 561.6.
AdOverlay::Layout AdOverlay::LayoutFor(float w, float h) const {
    Layout l;
    const float bw = std::clamp(w * 0.2f, 170.0f, 300.0f);
    const float bh = std::clamp(h * 0.08f, 44.0f, 72.0f);
    l.skip = {w - bw - 24, 24, bw, bh};
    l.close = {(w - bw * 1.4f) / 2, h * 0.78f, bw * 1.4f, bh * 1.1f};
    // Native cards stack up from the lower left: the game keeps its own buttons (PLAY, the
    // name panel) on the right, and a card must not hide them.
    const float cw = std::min(420.0f, w * 0.4f), ch = 150;
    // At height 720 the first card's top is at 720 - 24 - 150 = 546 and the next one's at 546 - 12
    // - 150 = 384.
    float y = h - 24;
    for (const std::string& id : placements_) {
        if (!IsNative(id)) continue;
        y -= ch;
        const Rect card{24, y, cw, ch};
        const bool closable = id.find("cant_close") == std::string::npos;
        l.nativeCards.push_back(card);
        // A card that cannot be closed still gets an entry, which keeps both vectors on the same
        // index. A Rect of zero width contains no point, so it can never be pressed.
        l.nativeClose.push_back(closable ? Rect{card.x + cw - 36 - 8, y + 8, 36, 36} : Rect{});
        y -= 12;
    }
    return l;
}

bool AdOverlay::Press(float x, float y, float w, float h, double now) {
    const Layout l = LayoutFor(w, h);
    // A full-window ad takes the press wherever it lands, so nothing beneath it reacts. A press on
    // the close area before the countdown ends is swallowed too, since Close refuses it.
    if (presenting_) {
        if (l.close.Contains(x, y))
            Close(now);
        else if (l.skip.Contains(x, y) && remaining(now) > 0)
            Skip();
        return true;
    }
    // Counts native placements only, because nativeClose has no entries for banners or icons. It
    // must advance in step with the loop in LayoutFor.
    size_t native = 0;
    for (const std::string& id : placements_) {
        if (!IsNative(id)) continue;
        if (native < l.nativeClose.size() && l.nativeClose[native].Contains(x, y)) {
            // placements_ is left alone here; the card goes when Update sees a new revision.
            if (helper_) helper_->removeAd(id);
            return true;
        }
        ++native;
    }
    return false;
}

bool AdOverlay::Handle(const SDL_Event& e, int windowW, int windowH, int drawW, int drawH,
                       double now) {
    // Mouse positions come in window units but the layout is in drawable pixels: with a 1280-wide
    // window and a 2560-wide drawable, x 100 becomes 200. A window size of zero falls back to a
    // scale of 1.
    const float sx = windowW > 0 ? static_cast<float>(drawW) / windowW : 1;
    const float sy = windowH > 0 ? static_cast<float>(drawH) / windowH : 1;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return presenting_;
            return Press(e.button.x * sx, e.button.y * sy, static_cast<float>(drawW),
                         static_cast<float>(drawH), now);
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size directly.
            return Press(e.tfinger.x * drawW, e.tfinger.y * drawH, static_cast<float>(drawW),
                         static_cast<float>(drawH), now);
        case SDL_KEYDOWN:
            // While an ad is up each key press is taken, even one that does nothing. Return and
            // Space only close, so they have no effect during the countdown.
            if (!presenting_) return false;
            if (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                e.key.keysym.scancode == SDL_SCANCODE_SPACE) {
                Close(now);
            } else if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                remaining(now) > 0 ? Skip() : void(Close(now));  // leaves, early or not
            }
            return true;
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            return presenting_;
        default:
            return false;  // releases, window events, quitting
    }
}

// The order sets what covers what: the full-window ad hides banners and cards, and a toast stays
// readable above the ad.
void AdOverlay::Draw(ImDrawList& list, const Fonts& fonts, float w, float h, double now) {
    DrawPlacements(list, fonts, w, h);
    if (presenting_) DrawFullWindow(list, fonts, w, h, now);
    DrawToast(list, fonts, w, h, now);
}

void AdOverlay::DrawFullWindow(ImDrawList& list, const Fonts& fonts, float w, float h, double now) {
    list.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), kShade);
    const bool reward = rewarded();
    const float title = std::clamp(h * 0.05f, 22.0f, 40.0f);
    list.AddText(fonts.Nearest(title * 0.6f), title * 0.6f, ImVec2(28, 28), kMuted,
                 reward ? "Rewarded video" : "Advertisement");

    // The "ad" itself: a poster for the game's own roadside trade.
    const Rect poster{w * 0.15f, h * 0.16f, w * 0.7f, h * 0.5f};
    Box(list, poster, kCard, 18);
    // Brings the sine into 0 to 1, so the border's alpha swings between 120 and 240 about every
    // 2.1 s.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(now - shownAt_) * 3.0f);
    list.AddRect(ImVec2(poster.x, poster.y), ImVec2(poster.x + poster.w, poster.y + poster.h),
                 IM_COL32(255, 158, 31, static_cast<int>(120 + 120 * pulse)), 18, 0, 4);
    Centered(list, fonts.Nearest(title * 1.4f), title * 1.4f, w / 2, poster.y + poster.h * 0.22f,
             kAccent, "Autobahn Diesel");
    Centered(list, fonts.Nearest(title * 0.8f), title * 0.8f, w / 2, poster.y + poster.h * 0.5f,
             kInk, "Goes the extra thousand kilometres.");
    Centered(list, fonts.Nearest(title * 0.6f), title * 0.6f, w / 2, poster.y + poster.h * 0.72f,
             kMuted, presentation_.configId.c_str());

    // The countdown, as a bar and in words.
    const double left = remaining(now);
    // The lower bound avoids dividing by zero for a video of no length, which then shows a full
    // bar. With 2 s left of 5, done is 0.6.
    const double total = std::max(presentation_.videoSeconds, 0.001);
    const float done = static_cast<float>(1.0 - left / total);
    const Rect bar{poster.x, poster.y + poster.h + 24, poster.w, 12};
    Box(list, bar, kButton, 6);
    Box(list, {bar.x, bar.y, bar.w * std::clamp(done, 0.0f, 1.0f), bar.h}, kAccent, 6);
    char line[96];
    if (left > 0) {
        // Rounding up means 1.2 s left reads as 2, and the text does not show 0 while the button
        // is still Skip.
        std::snprintf(line, sizeof line, reward ? "Reward in %d s" : "Ad ends in %d s",
                      static_cast<int>(std::ceil(left)));
    } else {
        std::snprintf(line, sizeof line, "%s", reward ? "Reward earned!" : "Thanks for watching");
    }
    Centered(list, fonts.Nearest(title * 0.7f), title * 0.7f, w / 2, bar.y + 22, kInk, line);

    const Layout l = LayoutFor(w, h);
    // Only the button that Press would act on at this moment is drawn.
    if (left > 0) {
        ButtonBox(list, fonts, l.skip, kButton, kInk, reward ? "Skip (no reward)" : "Skip");
    } else {
        ButtonBox(list, fonts, l.close, kAccent, kDark, reward ? "Close and collect" : "Close");
    }
}

void AdOverlay::DrawPlacements(ImDrawList& list, const Fonts& fonts, float w, float h) const {
    const Layout l = LayoutFor(w, h);
    size_t native = 0;
    for (const std::string& id : placements_) {
        const AdKind kind = AdKindOf(id);
        if (kind == AdKind::Banner) {
            const float bw = std::min(728.0f, w - 40), bh = 56;
            // An id with "center" goes to the middle even if it also says "bottom"; one with
            // neither word goes to the top.
            const bool centre = id.find("center") != std::string::npos;
            const bool top = id.find("bottom") == std::string::npos && !centre;
            const float y = centre ? (h - bh) / 2 : top ? 8.0f : h - bh - 8;
            const Rect r{(w - bw) / 2, y, bw, bh};
            Box(list, r, kCard, 8);
            list.AddText(fonts.Nearest(16), 16, ImVec2(r.x + 10, r.y + 6), kAccent, "AD");
            Centered(list, fonts.Nearest(22), 22, w / 2, r.y + 16, kInk,
                     "Ostland Tyres: grip for every mile");
        } else if (kind == AdKind::Native) {
            // native indexes the cards as in Press, so it moves on only after a native placement.
            if (native >= l.nativeCards.size()) continue;
            const Rect r = l.nativeCards[native];
            Box(list, r, kCard, 14);
            list.AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), kAccent, 14, 0, 2);
            list.AddText(fonts.Nearest(16), 16, ImVec2(r.x + 16, r.y + 12), kMuted, "Sponsored");
            list.AddText(fonts.Nearest(28), 28, ImVec2(r.x + 16, r.y + 40), kInk,
                         "Hafen Logistics");
            list.AddText(fonts.Nearest(20), 20, ImVec2(r.x + 16, r.y + 80), kMuted,
                         "Loads waiting at every depot.");
            list.AddText(fonts.Nearest(20), 20, ImVec2(r.x + 16, r.y + 110), kAccent,
                         "Find out more");
            // Zero width marks a card without a close button.
            if (l.nativeClose[native].w > 0) {
                ButtonBox(list, fonts, l.nativeClose[native], kButton, kInk, "x");
            }
            ++native;
        } else if (kind == AdKind::FloatIcon) {
            list.AddCircleFilled(ImVec2(w - 60, h * 0.35f), 34, kAccent, 32);
            Centered(list, fonts.Nearest(20), 20, w - 60, h * 0.35f - 11, kDark, "AD");
        }
    }
}

void AdOverlay::DrawToast(ImDrawList& list, const Fonts& fonts, float w, float h,
                          double now) const {
    if (toasts_.empty()) return;
    const Toast& t = toasts_.front();
    const double age = toastShownAt_ < 0 ? 0 : now - toastShownAt_;
    // Fades in over 0.2 s and out over the last 0.3 s. For a 2 s toast the factor is 0.5 at age
    // 0.1 and again at 1.85; the clamp keeps it at 1 in between.
    const float fade =
        static_cast<float>(std::clamp(std::min(age / 0.2, (t.seconds() - age) / 0.3), 0.0, 1.0));
    ImFont* font = fonts.Nearest(24);
    // Measured with the same wrap width that AddText gets below, so the box fits the wrapped
    // lines.
    const ImVec2 extent = font->CalcTextSizeA(24, w * 0.8f, w * 0.8f, t.text.c_str());
    const float bw = extent.x + 48, bh = extent.y + 28;
    const ImVec2 a((w - bw) / 2, h * 0.8f - bh / 2);
    list.AddRectFilled(a, ImVec2(a.x + bw, a.y + bh),
                       IM_COL32(30, 34, 44, static_cast<int>(235 * fade)), bh / 2);
    list.AddText(font, 24, ImVec2(a.x + 24, a.y + 14),
                 IM_COL32(245, 247, 252, static_cast<int>(255 * fade)), t.text.c_str(), nullptr,
                 w * 0.8f);
}

// Both texts are parsed into the same struct, the option last, so it wins where the two set the
// same thing. A null or empty environment text is skipped.
AdServiceSettings StandInAdSettings(const char* environment, const std::string& option) {
    AdServiceSettings s;
    s.fill = 1;
    s.outcome = AdOutcome::Complete;
    s.delay = 0.3;
    s.watch = 2;
    s.video = 2;
    if (environment && *environment) ParseAdServiceSettings(environment, s);
    if (!option.empty()) ParseAdServiceSettings(option, s);
    return s;
}

}  // namespace lh::app
