/*
 * Keeps wheels turning: SpinWheels gives each direct child one WheelSpin and its clip, and Update
 * then advances the rotation by elapsed time.
 */
#include "game/start/wheel_spin.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace lh {

void WheelSpin::Update() {
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() *
                       AngleAxis(clip.degreesPerSecond * Time::deltaTime(), clip.axis));
}

void SpinWheels(GameObject* wheels, const SpinClip& clip) {
    if (!wheels) return;
    for (Transform* wheel : wheels->transform().children()) {
        auto* spin = wheel->gameObject().GetComponent<WheelSpin>();
        // An existing component is reused, so calling again changes the spin instead of adding a
        // second one.
        if (!spin) spin = wheel->gameObject().AddComponent<WheelSpin>();
        spin->clip = clip;
    }
}

}  // namespace lh
