/*
 * Finds scene objects and components by path, tag or type, and answers null when nothing fits, so
 * callers test the result before using it. The object tagged for a role is tried first; only the
 * truck look-up goes on to search the scene.
 */
#include "game/common/scene_lookup.hpp"

#include "engine/core/scene.hpp"
#include "game/common/links.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {

GameObject* FindIncludingHidden(std::string_view path) {
    Scene* scene = Scene::Active();
    if (!scene || path.empty()) return nullptr;
    const size_t slash = path.find('/');
    // Without a slash, npos makes substr take the whole path; "UI/Pause" splits into root "UI" and
    // remainder "Pause".
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : scene->roots()) {
        if (root->name != rootName || root->destroyRequested()) continue;
        if (slash == std::string_view::npos) return root;
        // A miss here does not end the search, since another root of the same name may hold the
        // rest of the path.
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* DescendantByPath(const GameObject* from, std::string_view path) {
    if (!from) return nullptr;
    Transform* t = from->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void SetActiveIfFound(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

VehicleController* FindPlayerTruck() {
    if (GameObject* player = GameObject::FindWithTag("Player")) {
        // A tagged object without the controller falls through to the scene search below.
        if (auto* vc = player->GetComponent<VehicleController>()) return vc;
    }
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    for (VehicleController* vc : scene->FindObjectsOfType<VehicleController>()) {
        if (!vc->AIController) return vc;
    }
    return nullptr;
}

GameObject* FindCoupledTrailer() {
    GameObject* trailer = GameObject::FindWithTag("Trailer");
    return trailer && Prefs::IsTrailerContacted() ? trailer : nullptr;
}

bool IsPlayerControlled(const VehicleController& truck) {
    return truck.canControl && !truck.AIController;
}

DrivingSceneLink* FindDrivingScene() {
    return FindLinkOn<DrivingSceneLink>(GameObject::FindWithTag("MainCamera"));
}

}  // namespace lh
