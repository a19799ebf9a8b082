/*
 * Keeps the rain effect off while colliders tagged "Player" are inside the trigger, counting them
 * in and out.
 */
#include "game/environment/tunnel_enter_exit.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "platform/effects/rain_effect.hpp"

namespace lh {
namespace {

void SetRainEnabled(bool enabled) {
    if (auto* rain = ComponentAtPath<RainEffect>(scene_paths::kRain)) rain->SetEnabled(enabled);
}

}  // namespace

void TunnelEnterExit::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    ++playerCollidersInside_;
    SetRainEnabled(false);
}

void TunnelEnterExit::OnTriggerExit(Collider& other) {
    // With two colliders inside, the first exit leaves 1 and the rain stays off; the second
    // reaches 0. An exit without an entry is ignored.
    if (!other.gameObject().CompareTag("Player") || playerCollidersInside_ == 0) return;
    if (--playerCollidersInside_ == 0) SetRainEnabled(true);
}

}  // namespace lh
