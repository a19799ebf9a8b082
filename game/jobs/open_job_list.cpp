#include "game/jobs/open_job_list.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_paths.hpp"
#include "game/jobs/job_list.hpp"
#include "game/jobs/job_ui.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {

void OpenJobList::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("PlayerTraffic") || hasEntered) return;
    // During a job the board offers nothing the player may take.
    if (Prefs::Job::JobID() != 0) return;
    GameObject* prompt = FindIncludingHidden("UI/ShowJobList");
    if (!prompt) return;
    hasEntered = true;
    prompt->SetActive(true);
    Rebind(ButtonAt(prompt, "Bg/Yes"), [this] { ShowList(); });
}

void OpenJobList::OnTriggerExit(Collider& other) {
    // Any object leaving closes the prompt, but not a part of the truck (its cab, say) while the
    // truck's own traffic volume is still inside.
    if (!other.gameObject().CompareTag("PlayerTraffic")) {
        auto* vehicle = other.gameObject().GetComponentInParent<VehicleController>();
        if (vehicle && vehicle == FindPlayerTruck()) return;
    }
    hasEntered = false;
    SetActiveIfFound(FindIncludingHidden("UI/ShowJobList"), false);
}

void OpenJobList::ShowList() {
    GameObject* prompt = FindIncludingHidden("UI/ShowJobList");
    if (auto* pause = ComponentAtPath<Button>(scene_paths::kPause)) pause->Press();
    // The menu opens itself on the pause button; without its handler open it here.
    SetActiveIfFound(FindIncludingHidden(scene_paths::kSettingsPanel), true);

    GameObject* navigation = FindIncludingHidden(scene_paths::kNavigationTab);
    auto* board = navigation ? navigation->GetComponent<JobList>() : nullptr;
    if (board) board->refreshedTime = 0;
    MenuLink* menu = FindLinkOn<MenuLink>(FindIncludingHidden("UI/SettingsPanel/Header"));
    if (!menu) menu = FindLinkInScene<MenuLink>();
    if (menu) menu->OnMenuChanged("Navigation");
    for (const char* tab :
         {"UI/SettingsPanel/Settings", "UI/SettingsPanel/Controls", "UI/SettingsPanel/Garage"}) {
        SetActiveIfFound(FindIncludingHidden(tab), false);
    }
    SetActiveIfFound(navigation, true);

    Button* open = ButtonAt(navigation, "Panel/NoJob/Button");
    if (!(open && open->Press()) && board && Prefs::Job::JobID() == 0) board->SetList();
    if (GameObject* first = DescendantByPath(navigation, "Jobs/ScrollView/Viewport/Content/Job1")) {
        if (auto* item = first->GetComponent<Button>()) item->Press();
        if (auto* highlight = ComponentUnderPath<Image>(first, "Highlight"))
            highlight->SetEnabled(true);
    }
    SetActiveIfFound(prompt, false);
}

}  // namespace lh
