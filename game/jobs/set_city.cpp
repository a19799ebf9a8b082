#include "game/jobs/set_city.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/save/prefs.hpp"

namespace lh {

void SetCity::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Prefs::SetCurrentCity(gameObject().name);
}

void SetCity::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Zones may overlap: leaving one must not clear the city of the zone the truck is now in.
    if (Prefs::CurrentCity() == gameObject().name) Prefs::SetCurrentCity("");
}

}  // namespace lh
