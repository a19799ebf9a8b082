/*
 * Listens to the sweep animation's events and hides the wiper at the end of a sweep once setOff
 * has been raised.
 */
#include "game/environment/wiper_anim.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/animation.hpp"

namespace lh {

void WiperAnim::Awake() {
    Animation* sweep = GetComponent<Animation>();
    if (!sweep) return;
    sweep_ = sweep;
    listener_ = sweep->onEvent.AddListener([this](const std::string& name) {
        if (name == "EndFrame") EndFrame();
        if (name == "StartFrame") StartFrame();
    });
}

void WiperAnim::OnDestroy() {
    // The listener captures this object, so it must be removed before the object goes. sweep_ is
    // empty if Awake found no animation.
    if (Animation* sweep = sweep_.Get()) sweep->onEvent.RemoveListener(listener_);
}

void WiperAnim::EndFrame() {
    if (!setOff) return;
    setOff = false;
    gameObject().SetActive(false);
}

}  // namespace lh
