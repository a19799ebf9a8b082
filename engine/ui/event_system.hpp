#pragma once
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/pointer_events.hpp"

namespace lh {

class Canvas;
class Graphic;
class Scene;

// Turns pointer positions into UI events on the active scene. The front-end (or a test)
// reports presses, moves and releases in screen pixels, or calls ProcessInput once per frame
// before the loop steps to read Input's touches and mouse. Several pointers may be down at
// once (a pedal and the steering wheel).
//
// Hit testing walks the graphics in reverse draw order (root canvases by sorting order, then
// tree order) and takes the first one that is active, a raycast target, not blocked by a
// CanvasGroup and inside its rect and every Mask above it.
class EventSystem {
  public:
    // Pixels a pointer must travel from its press before it counts as a drag.
    float dragThreshold = 10;

    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void PointerDown(int pointerId, const Vector2& screenPosition);
    void PointerMove(int pointerId, const Vector2& screenPosition);
    void PointerUp(int pointerId, const Vector2& screenPosition);
    // Ends every pointer without clicks (focus lost, scene change).
    void CancelAll();
    // Feeds the touches and the left mouse button of Input (mouse only when no touch is down).
    void ProcessInput();

    // The topmost raycast-target graphic at a screen point in the active scene, if any.
    Graphic* Raycast(const Vector2& screenPosition) const;
    // Every raycast-target graphic at the point, topmost first (fills `out`).
    void RaycastAll(const Vector2& screenPosition, std::vector<Graphic*>& out) const;

    // The object last pressed that can take keyboard focus (an input field), if any.
    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    bool IsPointerDown(int pointerId) const;
    bool IsPointerOverUi(int pointerId) const;

    // The event system the front-end runs; widgets ask it for focus.
    static EventSystem* current() { return current_; }
    static void SetCurrent(EventSystem* system) { current_ = system; }

  private:
    struct Pointer {
        int id = 0;
        bool down = false;
        PointerEventData data;
        Ref<GameObject> hovered;      // enter/exit target
        Ref<GameObject> pressTarget;  // took the press
        Ref<GameObject> dragTarget;   // takes the drag
        Ref<GameObject> hitAtPress;
    };
    Pointer* Find(int pointerId);
    const Pointer* Find(int pointerId) const;
    Pointer& Get(int pointerId);
    void UpdateHover(Pointer& p, GameObject* hit);
    void Release(Pointer& p, bool click);

    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
    // Reused between calls, so that hit tests do not allocate per frame.
    mutable std::vector<Graphic*> scratch_;
    mutable std::vector<Graphic*> hits_;
    mutable std::vector<Canvas*> canvases_;
    static inline EventSystem* current_ = nullptr;
};

// Sends one kind of event to the nearest object from `from` upwards that handles it; returns
// that object (null when none does).
GameObject* FindPointerHandlerObject(GameObject* from, uint32_t kind);

}  // namespace lh
