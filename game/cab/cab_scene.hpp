#pragma once
// Scene look-ups shared by the cab components.
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace lh {

class AudioSource;
class Scene;
class VehicleController;

// Button tints.
inline constexpr Color kTintOn = Color::FromBytes(102, 255, 41, 200);
inline constexpr Color kTintOff = Color::FromBytes(255, 255, 255, 200);
inline constexpr Color kTintRefused = Color::FromBytes(255, 0, 0, 200);
// Dashboard lamps.
inline constexpr Color kLampLit{0, 1, 0, 1};
inline constexpr Color kLampDark{1, 1, 1, 1};

// An object by slash path from a root of the active scene, hidden ones included (panels that
// the cab shows are hidden until then). Null when any step is missing.
GameObject* FindAny(std::string_view path);
// A descendant of `from` by path, hidden ones included; null when `from` is.
GameObject* ChildOf(const GameObject* from, std::string_view path);
template <class T>
T* ComponentAt(std::string_view path) {
    GameObject* go = FindAny(path);
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* ComponentUnder(const GameObject* from, std::string_view path) {
    GameObject* go = ChildOf(from, path);
    return go ? go->GetComponent<T>() : nullptr;
}
// Shows or hides the object if it exists.
void SetActiveIfFound(GameObject* go, bool active);

// The player's truck: the controller on the object tagged "Player", else the first one in the
// scene that no computer drives.
VehicleController* FindPlayerTruck();
// The object tagged "Trailer" when the saved state says it is coupled, else null.
GameObject* FindCoupledTrailer();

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
class DrivingSceneLink;
DrivingSceneLink* FindDrivingScene();

// Whether the truck takes the player's commands.
bool IsPlayerControlled(const VehicleController& truck);

// Mathf-style helpers: the factor is limited to 0..1.
float Lerp(float from, float to, float t);
float LerpAngle(float from, float to, float t);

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
