/*
 * Works out UI rectangles from anchors, pivot and sizes, and keeps them in step with the
 * Transform's local position. Sizes are computed on demand through the chain of parent rects, not
 * cached. Sync reconciles the stored anchored position with the local position, and Apply writes
 * the result back. LocalToCanvas syncs elements on its way up to the root canvas and combines
 * their matrices, which the corner and hit tests then use. Reading a position or matrix can
 * therefore move Transforms.
 */
#include "engine/ui/rect_transform.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace lh {
namespace {

glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

RectTransform* ParentElement(const Transform& t) {
    Transform* parent = t.parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

Rect RectTransform::Layout(const Rect& parentRect, const Vector2& anchorMin,
                           const Vector2& anchorMax, const Vector2& pivot,
                           const Vector2& anchoredPosition, const Vector2& sizeDelta) {
    // A parent 200 wide with anchors at 0.25 and 0.75 and a sizeDelta of 10 gives 200 * 0.5 + 10 =
    // 110.
    const Vector2 size = parentRect.size * (anchorMax - anchorMin) + sizeDelta;
    const Vector2 pivotAt =
        AnchorReference(parentRect, anchorMin, anchorMax, pivot) + anchoredPosition;
    return {pivotAt - size * pivot, size};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect, const Vector2& anchorMin,
                                       const Vector2& anchorMax, const Vector2& pivot) {
    // The pivot also picks the point between the two anchors: for a parent from -100 to 100,
    // anchors 0 and 1 and pivot 0.5 give 0.
    return parentRect.min + parentRect.size * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void RectTransform::Awake() { Sync(); }

bool RectTransform::HasParentRect() const {
    if (!ParentElement(transform())) return false;
    // A root canvas is not anchored, even when its parent has a RectTransform.
    auto* c = gameObject().GetComponent<Canvas>();
    return !(c && c->isRootCanvas());
}

Rect RectTransform::parentRect() {
    if (auto* parent = ParentElement(transform())) return parent->rect();
    return {};
}

Rect RectTransform::rect() {
    Vector2 size;
    // An overlay root takes its size from the canvas, so its own sizeDelta is ignored.
    if (auto* c = gameObject().GetComponent<Canvas>();
        c && c->isRootCanvas() && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        size = c->size();
    } else if (HasParentRect()) {
        size = parentRect().size * (anchorMax - anchorMin) + sizeDelta;
    } else {
        size = sizeDelta;
    }
    return {-size * pivot, size};
}

void RectTransform::Apply() {
    Vector3 local = transform().localPosition();
    const Vector2 at =
        AnchorReference(parentRect(), anchorMin, anchorMax, pivot) + anchoredPosition_;
    local.x = at.x;
    local.y = at.y;
    transform().SetLocalPosition(local);
    // Remembered so that Sync can tell a position written from outside from one written here.
    lastApplied_ = local;
    applied_ = true;
}

void RectTransform::Sync() {
    if (!HasParentRect()) return;
    // Before the first Apply the stored anchoredPosition_ wins over the local position. Later, an
    // unchanged local position means the element follows its anchors when the parent resizes,
    // while a changed one is converted: moved to x = 30 with the anchor point at 10, it becomes
    // 20.
    if (applied_ && transform().localPosition() != lastApplied_) {
        const Vector3 local = transform().localPosition();
        anchoredPosition_ =
            Vector2(local.x, local.y) - AnchorReference(parentRect(), anchorMin, anchorMax, pivot);
    }
    Apply();
}

Vector2 RectTransform::anchoredPosition() {
    if (!HasParentRect()) {
        const Vector3 local = transform().localPosition();
        return {local.x, local.y};
    }
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    if (!HasParentRect()) {
        Vector3 local = transform().localPosition();
        transform().SetLocalPosition({position.x, position.y, local.z});
        return;
    }
    anchoredPosition_ = position;
    Apply();
}

glm::mat4 RectTransform::LocalToCanvas() {
    glm::mat4 m(1.0f);
    for (Transform* t = &transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        // Stops before the root's own matrix is multiplied in, so the result stays in canvas
        // units.
        if (auto* c = go.GetComponent<Canvas>(); c && c->isRootCanvas()) break;
        // Must come before LocalMatrix reads the position, or the matrix would use a stale layout.
        if (auto* rt = go.GetComponent<RectTransform>()) rt->Sync();
        m = LocalMatrix(*t) * m;
    }
    return m;
}

std::array<Vector3, 4> RectTransform::CanvasCorners() {
    const Rect r = rect();
    const glm::mat4 m = LocalToCanvas();
    const Vector2 lo = r.min, hi = r.max();
    auto at = [&](float x, float y) { return Vector3(m * glm::vec4(x, y, 0, 1)); };
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

bool RectTransform::ContainsCanvasPoint(const Vector2& canvasPoint) {
    const glm::mat4 m = LocalToCanvas();
    // An element shrunk to nothing (scale 0) covers no point.
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // A matrix flattened in x or y has no inverse, so the division by its determinant must not be
    // reached.
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec4 local = glm::inverse(m) * glm::vec4(canvasPoint, 0, 1);
    return rect().Contains({local.x, local.y});
}

bool RectTransform::ScreenToLocalPoint(const Vector2& screenPoint, Vector2& local) {
    Canvas* root = rootCanvas();
    if (!root || root->renderMode != CanvasRenderMode::ScreenSpaceOverlay) return false;
    const glm::mat4 m = LocalToCanvas();
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec4 p = glm::inverse(m) * glm::vec4(root->ScreenToCanvas(screenPoint), 0, 1);
    local = {p.x, p.y};
    return true;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // Keeps overwriting on the way up, so the highest canvas wins.
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace lh
