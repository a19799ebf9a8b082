/*
 * Runs a watch button through arm, request and rest. Arm stores the tag and wires the click to
 * Request, which hands the tag to the ads bridge along with a callback to Rest; Rest disables the
 * button until EndRest or the next Arm. Both callbacks hold a Ref instead of a bare pointer,
 * because the button may be gone when they run.
 */
#include "game/condition/video_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"

namespace lh {

void VideoButton::SetLabel(const char* caption) {
    if (auto* label = ComponentUnderPath<Text>(&gameObject(), "Text")) label->text = caption;
}

void VideoButton::Arm(std::string_view tag) {
    tag_ = tag;
    ++serial_;
    SetLabel("Watch Video");
    auto* button = GetComponent<Button>();
    if (!button) return;
    button->interactable = true;
    // Without this each new offer would add a listener, and one click would ask for several
    // videos.
    button->onClick.RemoveAllListeners();
    Ref<VideoButton> self = this;
    button->onClick.AddListener([self] {
        if (VideoButton* b = self.Get()) b->Request();
    });
}

void VideoButton::Request() {
    // Until the ads bridge is in the scene there is no one to ask.
    auto* ads = FindLinkOn<RewardedVideoLink>(FindIncludingHidden(scene_paths::kRewardedVideoAds));
    if (!ads || tag_.empty()) return;
    Ref<VideoButton> self = this;
    ads->ShowRewardedVideo(tag_, [self] {
        if (VideoButton* b = self.Get()) b->Rest();
    });
}

void VideoButton::Rest() {
    SetLabel("No video");
    if (auto* button = GetComponent<Button>()) button->interactable = false;
    // Hidden meanwhile, the next offer arms the button afresh.
    if (isActiveAndEnabled()) StartCoroutine(EndRest(++serial_));
}

Coroutine VideoButton::EndRest(unsigned serial) {
    co_await WaitForSecondsRealtime{kRestSeconds};
    if (serial != serial_) co_return;
    SetLabel("Watch Video");
    if (auto* button = GetComponent<Button>()) button->interactable = true;
}

}  // namespace lh
