/*
 * Shows the coupling button when a collider named "ConnectCollider" enters this object's trigger
 * and hides it when that collider leaves. Other colliders are ignored.
 */
#include "game/cab/connect_collider.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"

namespace lh {
namespace {
bool IsCouplingTrigger(const Collider& other) {
    return other.gameObject().name == "ConnectCollider";
}
}  // namespace

void ConnectCollider::Start() {
    // Searches hidden objects too, since the button is inactive while no trailer is in reach.
    connectTrailerButton = FindIncludingHidden(scene_paths::kConnectTrailer);
}

void ConnectCollider::OnTriggerEnter(Collider& other) {
    if (!IsCouplingTrigger(other)) return;
    if (GameObject* button = connectTrailerButton.Get()) button->SetActive(true);
}

void ConnectCollider::OnTriggerExit(Collider& other) {
    if (!IsCouplingTrigger(other)) return;
    if (GameObject* button = connectTrailerButton.Get()) button->SetActive(false);
}

}  // namespace lh
