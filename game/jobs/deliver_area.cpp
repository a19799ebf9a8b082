/*
 * Reacts to the player's truck entering and leaving a city's parking area. Both trigger handlers
 * filter with IsPlayerTruck and then Track, so a truck of several colliders counts as one arrival
 * and one departure. Arriving with the job's trailer offers parking; leaving closes that offer or
 * points the arrow back to a trailer left behind.
 */
#include "game/jobs/deliver_area.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/animation.hpp"
#include "game/common/links.hpp"
#include "game/common/scene_paths.hpp"
#include "game/jobs/job_functions.hpp"
#include "game/jobs/job_ui.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {

bool IsPlayerTruck(const Collider& other) {
    const Transform* parent = other.transform().parent();
    return parent && parent->gameObject().CompareTag("Player") &&
           other.gameObject().GetComponentInParent<VehicleController>() != nullptr;
}

}  // namespace

// Returns true for the first collider in and the last one out. With two colliders the calls give
// true, false on entry and false, true on exit. Colliders destroyed while inside send no usable
// reference, so dead entries are dropped on every call.
bool DeliverArea::Track(Collider& other, bool inside) {
    std::erase_if(inside_,
                  [&](const Ref<Collider>& c) { return !c || (!inside && c.Get() == &other); });
    if (inside) {
        const bool first = inside_.empty();
        if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end())
            inside_.emplace_back(&other);
        return first;
    }
    return inside_.empty();
}

void DeliverArea::OnTriggerEnter(Collider& other) {
    if (!IsPlayerTruck(other) || !Track(other, true)) return;
    SetActiveIfFound(FindIncludingHidden(scene_paths::kGuideArrow), false);
    if (Prefs::Job::JobID() == 0) return;
    // The object's name is the city name, so it must equal the job's destination, and the trailer
    // must be coupled.
    if (Prefs::Job::To() != gameObject().name || !Prefs::IsTrailerContacted()) return;
    GameObject* prompt = FindIncludingHidden(scene_paths::kAutopark);
    auto* panel = ComponentAtPath<JobFunctions>(scene_paths::kJobDone);
    if (!prompt || !panel) return;
    prompt->SetActive(true);
    panel->ShowParkUi("button");
    if (auto* pop = prompt->GetComponent<Animation>()) pop->Play();
    // The button may outlive the panel; the Ref is checked at the click, where a raw pointer could
    // dangle.
    Ref<JobFunctions> payout = panel;
    Rebind(ButtonAt(prompt, "Bg/Button"), [payout] {
        if (JobFunctions* p = payout.Get()) p->AutoPark(true);
    });
}

void DeliverArea::OnTriggerExit(Collider& other) {
    if (!IsPlayerTruck(other) || !Track(other, false)) return;
    if (Prefs::Job::JobID() == 0) return;
    if (!Prefs::IsTrailerContacted() && Prefs::Job::From() == gameObject().name) {
        // Off from the pick-up without the trailer: the arrow points back to it.
        GameObject* arrow = FindIncludingHidden(scene_paths::kGuideArrow);
        GameObject* trailer = GameObject::FindWithTag("Trailer");
        if (!arrow || !trailer) return;
        if (auto* guide = FindLinkOn<GuideArrowLink>(arrow)) {
            // The arrow is aimed before it is shown.
            guide->SetLookAtTarget(trailer);
            guide->SetFollowTarget(DescendantByPath(PlayerTruckObject(), "Chassis/Head"));
        }
        arrow->SetActive(true);
        return;
    }
    if (Prefs::IsTrailerContacted()) CloseParkingPrompt();
}

}  // namespace lh
