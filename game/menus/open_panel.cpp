/*
 * Toggles a panel from a click on the button beside it, and looks at blockedBy only on the way to
 * opening.
 */
#include "game/menus/open_panel.hpp"

#include "engine/ui/button.hpp"

namespace lh {

void OpenPanel::Awake() {
    if (auto* button = GetComponent<Button>()) {
        click_ = button->onClick.AddListener([this] {
            GameObject* p = panel.Get();
            if (!p) return;
            // An open panel skips this check, so a blocker that appears later does not stop it
            // from closing.
            if (!p->activeSelf() && Blocked()) return;
            p->SetActive(!p->activeSelf());
        });
    }
}

bool OpenPanel::Blocked() const {
    for (const std::string& path : blockedBy) {
        if (GameObject::Find(path)) return true;
    }
    return false;
}

void OpenPanel::OnDestroy() {
    if (auto* button = GetComponent<Button>()) button->onClick.RemoveListener(click_);
}

}  // namespace lh
