#pragma once
// Scene look-ups every subsystem of the game uses: objects by path (hidden ones included, as
// panels stay hidden until shown), the player's truck and trailer, and the components that
// provide an interface of links.hpp.
#include <string_view>

#include "engine/core/game_object.hpp"

namespace lh {

class DrivingSceneLink;
class VehicleController;

// An object by slash path from a root of the active scene, hidden ones included. Null when
// any step is missing.
GameObject* FindIncludingHidden(std::string_view path);
// A descendant of `from` by slash path, hidden ones included; null when `from` is.
GameObject* DescendantByPath(const GameObject* from, std::string_view path);
template <class T>
T* ComponentAtPath(std::string_view path) {
    GameObject* go = FindIncludingHidden(path);
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* ComponentUnderPath(const GameObject* from, std::string_view path) {
    GameObject* go = DescendantByPath(from, path);
    return go ? go->GetComponent<T>() : nullptr;
}
// Shows or hides the object if it exists.
void SetActiveIfFound(GameObject* go, bool active);

// The player's truck: the controller on the object tagged "Player", else the first one in the
// scene that no computer drives.
VehicleController* FindPlayerTruck();
// The object tagged "Trailer" when the saved state says it is coupled, else null.
GameObject* FindCoupledTrailer();
// Whether the truck takes the player's commands.
bool IsPlayerControlled(const VehicleController& truck);

// The first component on `go` that provides interface I.
template <class I>
I* FindLinkOn(const GameObject* go) {
    if (!go) return nullptr;
    for (const auto& c : go->components()) {
        if (auto* link = dynamic_cast<I*>(c.get())) return link;
    }
    return nullptr;
}
// The first component anywhere in the active scene that provides interface I.
template <class I>
I* FindLinkInScene();

// The driving-scene controller on the main camera.
DrivingSceneLink* FindDrivingScene();

}  // namespace lh

#include "engine/core/scene.hpp"

template <class I>
I* lh::FindLinkInScene() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    for (Component* c : scene->FindObjectsOfType<Component>(true)) {
        if (auto* link = dynamic_cast<I*>(c)) return link;
    }
    return nullptr;
}
