/*
 * Plays the game without a window by taking over the process-wide screen size, input state and
 * current event system for as long as the object lives. Each Frame delivers the queued events
 * first, then applies the controls, then steps the game, so a step sees the input queued before
 * it.
 */
#include "app/longhaul/play/virtual_player.hpp"

#include "app/longhaul/session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/screen_point.hpp"

namespace lh::app {

VirtualPlayer::VirtualPlayer(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
    Screen::SetNativeSize(screenWidth, screenHeight);
    // Read after SetNativeSize, so a change counted there is not taken for a request by the first
    // Frame.
    seenResolutionChanges_ = Screen::resolutionChanges();
    Input::Reset();
    Input::SetTouchSupported(true);
    previous_ = EventSystem::current();
    EventSystem::SetCurrent(&events_);
}

VirtualPlayer::~VirtualPlayer() {
    mapper_.ReleaseAll();
    // Another event system made current in the meantime is left in place.
    if (EventSystem::current() == &events_) EventSystem::SetCurrent(previous_);
    Input::Reset();
}

std::optional<Vector2> VirtualPlayer::ScreenCentreOf(std::string_view path) {
    GameObject* object = GameObject::Find(path);
    if (!object) return std::nullopt;
    const auto spot = ScreenSpotOf(*object);
    if (!spot) return std::nullopt;
    return spot->centre;
}

void VirtualPlayer::Frame(Session& session, float dt) {
    Input::BeginFrame();
    queue_.Deliver(events_);
    if (rebind_.Update(key_bindings::kNoPadButton, {})) {
        mapper_.ReleaseAll();
    } else {
        mapper_.Apply(pad_, false, dt);
    }
    session.Step(dt);
    // As the window does: a requested resolution scales the screen, keeping its shape.
    if (Screen::resolutionChanges() != seenResolutionChanges_) {
        seenResolutionChanges_ = Screen::resolutionChanges();
        Screen::FitRequestToNative(width_, height_);
    }
}

}  // namespace lh::app
