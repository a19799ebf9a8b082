#include "game/menus/open_panel.hpp"

#include "engine/ui/button.hpp"

namespace lh {

void OpenPanel::Awake() {
    if (auto* button = GetComponent<Button>()) {
        click_ = button->onClick.AddListener([this] {
            if (GameObject* p = panel.Get()) p->SetActive(!p->activeSelf());
        });
    }
}

void OpenPanel::OnDestroy() {
    if (auto* button = GetComponent<Button>()) button->onClick.RemoveListener(click_);
}

}  // namespace lh
