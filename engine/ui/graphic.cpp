/*
 * Multiplies a graphic's alpha by each CanvasGroup on its own object and its ancestors, and gives
 * the object a RectTransform if it lacks one.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace lh {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::drawnColor() const {
    Color c = color;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>()) c.a *= g->alpha;
    }
    return c;
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

}  // namespace lh
