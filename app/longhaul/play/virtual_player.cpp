#include "app/longhaul/play/virtual_player.hpp"

#include "app/longhaul/session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/screen_point.hpp"

namespace lh::app {

VirtualPlayer::VirtualPlayer(int screenWidth, int screenHeight) {
    Screen::SetNativeSize(screenWidth, screenHeight);
    Input::Reset();
    Input::SetTouchSupported(true);
    previous_ = EventSystem::current();
    EventSystem::SetCurrent(&events_);
    queued_.reserve(16);
}

VirtualPlayer::~VirtualPlayer() {
    mapper_.ReleaseAll();
    if (EventSystem::current() == &events_) EventSystem::SetCurrent(previous_);
    Input::Reset();
}

void VirtualPlayer::KeyDown(KeyCode key) { queued_.push_back({Event::Kind::KeyDown, key}); }
void VirtualPlayer::KeyUp(KeyCode key) { queued_.push_back({Event::Kind::KeyUp, key}); }
void VirtualPlayer::TouchDown(int finger, const Vector2& position) {
    queued_.push_back({Event::Kind::TouchDown, KeyCode::None, finger, position});
}
void VirtualPlayer::TouchMove(int finger, const Vector2& position) {
    queued_.push_back({Event::Kind::TouchMove, KeyCode::None, finger, position});
}
void VirtualPlayer::TouchUp(int finger, const Vector2& position) {
    queued_.push_back({Event::Kind::TouchUp, KeyCode::None, finger, position});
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
    for (const Event& e : queued_) {
        switch (e.kind) {
            case Event::Kind::KeyDown:
                Input::KeyDown(e.key);
                break;
            case Event::Kind::KeyUp:
                Input::KeyUp(e.key);
                break;
            case Event::Kind::TouchDown:
                Input::MouseMove(e.position);
                Input::TouchDown(e.finger, e.position);
                events_.PointerDown(e.finger, e.position);
                break;
            case Event::Kind::TouchMove:
                Input::MouseMove(e.position);
                Input::TouchMove(e.finger, e.position);
                events_.PointerMove(e.finger, e.position);
                break;
            case Event::Kind::TouchUp:
                Input::TouchUp(e.finger, e.position);
                events_.PointerUp(e.finger, e.position);
                break;
        }
    }
    queued_.clear();
    mapper_.Apply(pad_, false, dt);
    session.Step(dt);
}

}  // namespace lh::app
