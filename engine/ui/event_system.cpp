/*
 * Turns mouse and touch input into pointer events on UI objects. ProcessInput feeds PointerDown,
 * PointerMove and PointerUp; they find the topmost graphic with Raycast, climb from it to the
 * nearest object that handles the kind of event, and deliver through Send. What a pointer holds
 * between calls, such as its press and drag targets, lives in its entry of pointers_. Handlers may
 * feed other pointers and so move these entries, which is why event data is copied before sending
 * and entries are looked up again afterwards.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace lh {
namespace {

// Calls `fn` on every running handler of `object` that takes `kind`. Indexed, since a
// handler may add components while we walk them.
template <class Fn>
void Send(GameObject* object, uint32_t kind, Fn&& fn) {
    // A null or dead target is skipped, so callers can pass on what they found without testing it.
    if (!object || !object->IsAlive()) return;
    const auto& components = object->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Tested just before each call, since an earlier handler may have disabled this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && (h->pointerEvents() & kind)) fn(*h);
    }
}

// One CanvasGroup that does not block raycasts, on the graphic or above it, lets the pointer
// through; a blocking group nearer the graphic does not override it.
bool BlocksRaycasts(const Graphic& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        if (auto* group = t->gameObject().GetComponent<CanvasGroup>();
            group && !group->blocksRaycasts) {
            return false;
        }
    }
    return true;
}

// Starts at the parent, so a mask does not clip a graphic on its own object. With nested masks the
// point must lie inside all of them.
bool InsideMasks(Graphic& g, const Vector2& canvasPoint) {
    for (Transform* t = g.transform().parent(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (auto* mask = go.GetComponent<Mask>(); mask && mask->isActiveAndEnabled()) {
            auto* rt = go.GetComponent<RectTransform>();
            if (rt && !rt->ContainsCanvasPoint(canvasPoint)) return false;
        }
    }
    return true;
}

// The graphics of a canvas in draw order: parents before children, siblings in order.
void CollectGraphics(GameObject& go, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, whereas a disabled graphic still has its
    // children collected.
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            out.push_back(g);
    }
    for (Transform* child : go.transform().children()) CollectGraphics(child->gameObject(), out);
}

void CollectCanvases(GameObject& go, std::vector<Canvas*>& out) {
    if (!go.activeInHierarchy()) return;
    // A disabled canvas does not end the search: canvases below it are still found.
    if (auto* c = go.GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        out.push_back(c);
        return;  // a canvas and everything below it draw as one
    }
    for (Transform* child : go.transform().children()) CollectCanvases(child->gameObject(), out);
}

}  // namespace

// Climbs from the hit graphic, so that a label inside a button leads to the button. One matching
// bit of `kind` is enough; null means that no object up to the root takes it.
GameObject* FindPointerHandlerObject(GameObject* from, uint32_t kind) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (const auto& c : go.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && (h->pointerEvents() & kind)) {
                return &go;
            }
        }
    }
    return nullptr;
}

void EventSystem::RaycastAll(const Vector2& screenPosition, std::vector<Graphic*>& out) const {
    out.clear();
    Scene* scene = Scene::Active();
    if (!scene) return;
    // Scratch lists kept as members and refilled by each cast; their contents mean nothing between
    // calls.
    auto& canvases = canvases_;
    canvases.clear();
    for (GameObject* root : scene->roots()) CollectCanvases(*root, canvases);
    // World-space canvases take no pointer: they are seen through a 3D camera.
    std::erase_if(canvases,
                  [](Canvas* c) { return c->renderMode != CanvasRenderMode::ScreenSpaceOverlay; });
    // Highest order first, because Raycast takes the front of the result as the topmost hit.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    auto& graphics = scratch_;
    for (Canvas* canvas : canvases) {
        const Vector2 cp = canvas->ScreenToCanvas(screenPosition);
        graphics.clear();
        CollectGraphics(canvas->gameObject(), graphics);
        // Walked against draw order: a child or later sibling covers what was drawn before it and
        // must be hit first.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget || !BlocksRaycasts(*g)) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt || !rt->ContainsCanvasPoint(cp) || !InsideMasks(*g, cp)) continue;
            out.push_back(g);
        }
    }
}

Graphic* EventSystem::Raycast(const Vector2& screenPosition) const {
    RaycastAll(screenPosition, hits_);
    return hits_.empty() ? nullptr : hits_.front();
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (auto& p : pointers_) {
        if (p.id == pointerId) return &p;
    }
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int pointerId) const {
    for (const auto& p : pointers_) {
        if (p.id == pointerId) return &p;
    }
    return nullptr;
}

// Makes an entry the first time an id is seen. This can move the other entries, so no Pointer
// reference may be kept across a call with a new id.
EventSystem::Pointer& EventSystem::Get(int pointerId) {
    if (Pointer* p = Find(pointerId)) return *p;
    Pointer& p = pointers_.emplace_back();
    p.id = pointerId;
    p.data.pointerId = pointerId;
    return p;
}

void EventSystem::SetSelected(GameObject* object) { selected_ = object; }

bool EventSystem::IsPointerDown(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p && p->down;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const Pointer* p = Find(pointerId);
    // Casts again at the last known position instead of using the hover state, so graphics without
    // any handler count as well.
    return p && Raycast(p->data.position) != nullptr;
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    GameObject* target = FindPointerHandlerObject(hit, kPointerEnter | kPointerExit);
    GameObject* old = p.hovered.Get();
    // Moving between two graphics under the same handler object sends neither exit nor enter.
    if (target == old) return;
    // Stored before the handlers run, so a nested call for this pointer compares with the new
    // target and does not send the same exit again.
    p.hovered = target;
    p.data.hovered = hit;
    const PointerEventData data = p.data;  // `p` may move while handlers run
    if (old) Send(old, kPointerExit, [&](PointerHandler& h) { h.OnPointerExit(data); });
    if (target) Send(target, kPointerEnter, [&](PointerHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::PointerDown(int pointerId, const Vector2& screenPosition) {
    Pointer& existing = Get(pointerId);
    // A second press of a pointer that is already down counts as a move, and the targets of the
    // first press stay.
    if (existing.down) {
        PointerMove(pointerId, screenPosition);
        return;
    }
    Pointer* p = &existing;
    p->down = true;
    p->data.delta = screenPosition - p->data.position;
    p->data.position = screenPosition;
    p->data.pressPosition = screenPosition;
    p->data.dragging = false;

    Graphic* g = Raycast(screenPosition);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    p->hitAtPress = hit;
    UpdateHover(*p, hit);
    p = &Get(pointerId);  // enter handlers may have fed other pointers
    GameObject* press = FindPointerHandlerObject(hit, kPointerPressKinds);
    // Press and drag targets are sought separately: on a button in a scroll view, the button can
    // take the press and the view the drag.
    p->pressTarget = press;
    p->dragTarget = FindPointerHandlerObject(hit, kPointerDrag);
    p->data.pressed = press;
    p->data.hovered = hit;
    // A press that finds no handler gives null here and so clears the selection.
    selected_ = press;
    // Handlers may feed further pointers (and so grow pointers_): copy the data.
    const PointerEventData data = p->data;
    Send(press, kPointerDown, [&](PointerHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(int pointerId, const Vector2& screenPosition) {
    {
        // The inner scope ends this reference before UpdateHover runs handlers that could move the
        // entry.
        Pointer& moved = Get(pointerId);
        moved.data.delta = screenPosition - moved.data.position;
        moved.data.position = screenPosition;
    }
    Graphic* g = Raycast(screenPosition);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    UpdateHover(Get(pointerId), hit);
    Pointer& p = Get(pointerId);  // enter handlers may have fed other pointers
    p.data.hovered = hit;
    // A pointer that is not down only hovers; everything below concerns drags.
    if (!p.down) return;

    GameObject* drag = p.dragTarget.Get();
    // The distance counts from the press, not from the last move, so small moves add up: with a
    // threshold of 10, three moves of 4 in one direction start the drag at the third.
    if (!p.data.dragging && drag &&
        glm::length(screenPosition - p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        const PointerEventData begin = p.data;
        GameObject* press = p.pressTarget.Get();
        // A press taken over by a drag elsewhere (a button in a scroll view) ends unclicked.
        if (press && press != drag) {
            // Reset before sending, so that Release later finds no press target and sends neither
            // a second up nor a click.
            p.pressTarget.Reset();
            Send(press, kPointerUp, [&](PointerHandler& h) { h.OnPointerUp(begin); });
        }
        Send(drag, kPointerDrag, [&](PointerHandler& h) { h.OnBeginDrag(begin); });
    }
    // Looked up afresh, as the handlers above may have released the pointer. The move that starts
    // a drag sends OnBeginDrag and then, normally, OnDrag as well.
    if (Pointer* again = Find(pointerId); again && again->data.dragging) {
        const PointerEventData data = again->data;
        Send(again->dragTarget.Get(), kPointerDrag, [&](PointerHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::PointerUp(int pointerId, const Vector2& screenPosition) {
    if (!Find(pointerId)) return;
    // A release at a new place is a move first, so a drag or hover change there is handled before
    // the up event.
    if (Find(pointerId)->data.position != screenPosition) PointerMove(pointerId, screenPosition);
    Pointer* p = Find(pointerId);
    if (!p || !p->down) return;
    Release(*p, true);
}

void EventSystem::Release(Pointer& pointer, bool click) {
    // Everything needed is copied and the pointer's state cleared before any handler runs. A
    // handler that calls back in then finds the pointer up, and `pointer` is not touched again
    // once its entry may have moved.
    const int id = pointer.id;
    const PointerEventData data = pointer.data;
    GameObject* press = pointer.pressTarget.Get();
    GameObject* drag = pointer.data.dragging ? pointer.dragTarget.Get() : nullptr;
    pointer.down = false;
    pointer.data.dragging = false;
    pointer.pressTarget.Reset();
    pointer.dragTarget.Reset();

    Send(press, kPointerUp, [&](PointerHandler& h) { h.OnPointerUp(data); });
    if (click && press) {
        // The click depends on where the pointer is let go, not on its path: the object under it
        // must be the one that took the press, and a press taken over by a drag is already null
        // here.
        Graphic* g = Raycast(data.position);
        GameObject* under = FindPointerHandlerObject(g ? &g->gameObject() : nullptr, kPointerClick);
        if (under == press)
            Send(press, kPointerClick, [&](PointerHandler& h) { h.OnPointerClick(data); });
    }
    if (drag) Send(drag, kPointerDrag, [&](PointerHandler& h) { h.OnEndDrag(data); });
    // A lifted finger hovers nothing; the mouse stays where it is.
    if (id != kMousePointerId) {
        if (Pointer* p = Find(id)) {
            UpdateHover(*p, nullptr);
            // The test of `down` spares an entry that an exit handler has pressed again.
            std::erase_if(pointers_, [&](const Pointer& q) { return q.id == id && !q.down; });
        }
    }
}

void EventSystem::CancelAll() {
    // Goes backwards and tests the index again, because Release removes touch entries and its
    // handlers may remove more.
    for (size_t i = pointers_.size(); i-- > 0;) {
        if (i < pointers_.size() && pointers_[i].down) Release(pointers_[i], false);
    }
}

void EventSystem::ProcessInput() {
    // In a frame with touches the mouse is not read at all.
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) {
            switch (t.phase) {
                case TouchPhase::Began:
                    PointerDown(t.fingerId, t.position);
                    break;
                case TouchPhase::Moved:
                    PointerMove(t.fingerId, t.position);
                    break;
                case TouchPhase::Stationary:
                    break;
                case TouchPhase::Ended:
                    // A tap that began and ended between two frames still presses first.
                    if (!IsPointerDown(t.fingerId)) PointerDown(t.fingerId, t.position);
                    PointerUp(t.fingerId, t.position);
                    break;
                case TouchPhase::Canceled:
                    // A cancelled touch still ends its press and drag, but never clicks.
                    if (Pointer* p = Find(t.fingerId); p && p->down) Release(*p, false);
                    break;
            }
        }
        return;
    }
    const Vector2 mouse = Input::mousePosition();
    // Down is handled before up, so a press and release within one frame still make a click.
    if (Input::GetMouseButtonDown(0)) PointerDown(kMousePointerId, mouse);
    const Pointer* m = Find(kMousePointerId);
    // Without an entry the mouse is moved once even if it rests, which starts its hovering; after
    // that, a resting mouse sends nothing.
    if (!m || m->data.position != mouse) PointerMove(kMousePointerId, mouse);
    if (Input::GetMouseButtonUp(0)) PointerUp(kMousePointerId, mouse);
}

}  // namespace lh
