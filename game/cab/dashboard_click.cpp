#include "game/cab/dashboard_click.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "game/cab/dashboard_buttons.hpp"

namespace lh {

void DashboardClick::Start() {
    auto* clickable = GetComponent<Button>();
    if (!clickable) return;
    // The dashboard may be hidden at start (the intro), so look under the root directly.
    Ref<DashboardButtons> dashboard;
    for (GameObject* root : scene().roots()) {
        if (root->name != "UI") continue;
        if (Transform* t = root->transform().Find("DashBoard")) {
            dashboard = t->gameObject().GetComponent<DashboardButtons>();
        }
    }
    if (!dashboard) return;
    clickable->onClick.AddListener([dashboard, name = button] {
        if (DashboardButtons* d = dashboard.Get()) d->OnClick(name);
    });
}

}  // namespace lh
