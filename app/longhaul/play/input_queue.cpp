/*
 * Replays what was queued since the last frame, oldest first, so a press and its release keep
 * their order. Keys go to Input alone; a finger goes to Input first, then to the UI.
 */
#include "app/longhaul/play/input_queue.hpp"

#include "engine/ui/event_system.hpp"

namespace lh::app {

void InputQueue::Deliver(EventSystem& ui) {
    for (const Event& e : events_) {
        switch (e.kind) {
            case Kind::KeyDown:
                Input::KeyDown(e.key);
                break;
            case Kind::KeyUp:
                Input::KeyUp(e.key);
                break;
            case Kind::TouchDown:
                Input::MouseMove(e.at);
                Input::TouchDown(e.finger, e.at);
                ui.PointerDown(e.finger, e.at);
                break;
            case Kind::TouchMove:
                Input::MouseMove(e.at);
                Input::TouchMove(e.finger, e.at);
                ui.PointerMove(e.finger, e.at);
                break;
            // Unlike a press or move, a lift leaves the mouse where it was.
            case Kind::TouchUp:
                Input::TouchUp(e.finger, e.at);
                ui.PointerUp(e.finger, e.at);
                break;
        }
    }
    events_.clear();
}

}  // namespace lh::app
