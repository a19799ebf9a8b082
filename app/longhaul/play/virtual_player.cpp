#include "app/longhaul/play/virtual_player.hpp"

#include "app/longhaul/session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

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
    auto* rect = object->GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (!canvas || canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) {
        return std::nullopt;
    }
    const auto corners = rect->CanvasCorners();
    Vector3 sum(0, 0, 0);
    for (const Vector3& c : corners) sum += c;
    return canvas->CanvasToScreen(Vector2(sum.x, sum.y) / 4.0f);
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
    if (rebind_.Update(key_bindings::kNoPadButton, {})) {
        mapper_.ReleaseAll();
    } else {
        mapper_.Apply(pad_, false, dt);
    }
    session.Step(dt);
}

}  // namespace lh::app
