/*
 * Makes a click on this object's button hide a panel.
 */
#include "game/menus/close_panel.hpp"

#include "engine/ui/button.hpp"

namespace lh {

void ClosePanel::Start() {
    auto* clickable = GetComponent<Button>();
    if (!clickable) return;
    Transform* parent = transform().parent();
    // Chosen once at start, so assigning panel later has no effect on the click.
    Ref<GameObject> target =
        panel ? panel : Ref<GameObject>(parent ? &parent->gameObject() : nullptr);
    clickable->onClick.AddListener([target] {
        if (GameObject* p = target.Get()) p->SetActive(false);
    });
}

}  // namespace lh
