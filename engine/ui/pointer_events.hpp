#pragma once
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace lh {

class GameObject;

// What a pointer event tells its handler. Positions are screen pixels, origin lower left.
struct PointerEventData {
    int pointerId = 0;  // a touch's fingerId; kMousePointerId for the mouse
    Vector2 position{0, 0};
    Vector2 delta{0, 0};  // movement since the previous event of this pointer
    Vector2 pressPosition{0, 0};
    GameObject* pressed = nullptr;  // the object that took the press, if any
    GameObject* hovered = nullptr;  // the topmost hit under the pointer, if any
    bool dragging = false;
};
inline constexpr int kMousePointerId = -1;

// Kinds of pointer event, as bits of PointerHandler::pointerEvents().
enum PointerEventKind : uint32_t {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kPointerDrag = 1u << 5,  // begin drag, drag and end drag come together
    kPointerPressKinds = kPointerDown | kPointerUp | kPointerClick,
};

// A component that reacts to the pointer. The event system sends each kind of event to the
// nearest object, from the hit upwards, that has a component handling that kind: a press on
// a button inside a scroll view clicks the button, a drag from it scrolls the view.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual uint32_t pointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

// Pointer events as events, for scene-authored or game-wired reactions (the map area of the
// menu sets a flag on press and clears it on release).
class PointerEvents : public Component, public PointerHandler {
  public:
    Event<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onPointerEnter,
        onPointerExit, onBeginDrag, onDrag, onEndDrag;

    uint32_t pointerEvents() const override;
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace lh
