/*
 * Ties an authored action name to an operation of RescueTruck: Start resolves the name, the button
 * and the menu once, and the click listener runs the operation through a Ref checked at each
 * click.
 */
#include "game/condition/rescue_menu_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/condition/rescue_truck.hpp"

namespace lh {
namespace {

using Operation = void (*)(RescueTruck&);

// Names match exactly, case included, and others give null. The lambdas capture nothing, so they
// convert to plain function pointers.
Operation OperationNamed(const std::string& action) {
    if (action == "ShowUI") return [](RescueTruck& r) { r.ShowUI(); };
    if (action == "HideUI") return [](RescueTruck& r) { r.HideUI(); };
    if (action == "Video") return [](RescueTruck& r) { r.Video(); };
    if (action == "Pay") return [](RescueTruck& r) { r.Rescue(false); };
    return nullptr;
}

}  // namespace

void RescueMenuButton::Start() {
    auto* button = GetComponent<Button>();
    Ref<RescueTruck> menu = ComponentAtPath<RescueTruck>(scene_paths::kRescueMenu);
    const Operation operation = OperationNamed(action);
    if (!operation) Log::Error("RescueMenuButton: no operation \"" + action + "\"");
    // A missing button or menu leaves the click unwired without a log line.
    if (!button || !menu || !operation) return;
    button->onClick.AddListener([menu, operation] {
        if (RescueTruck* m = menu.Get()) operation(*m);
    });
}

}  // namespace lh
