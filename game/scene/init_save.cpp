/*
 * Writes the session's state to the prefs, on call and from the Autosave loop, and fades out the
 * loading overlay.
 */
#include "engine/core/coroutine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/scene/init.hpp"
#include "platform/sky/sky_dome.hpp"

namespace lh {
namespace {
constexpr float kOverlayGone = 0.05f;
}

// A part that is absent is skipped, which leaves its last stored value in place.
void Init::SaveGame() {
    if (sky) Prefs::SetTime(sky->ticks());
    if (truck) {
        Prefs::SetLastPosition(truck->transform().position());
        Prefs::SetLastRotation(truck->transform().rotation());
    }
    // Only the rotation is kept: PlaceCoupledTrailer works out the position from the connect
    // points.
    if (Prefs::IsTrailerContacted() && trailerTransform) {
        Prefs::SetLastTrailerRotation(trailerTransform->transform().rotation());
    }
    FormatNavRecord(navperc, navRecord);
    Prefs::SetNavPercentage(navRecord);
    if (auto* fuel = ComponentAtPath<Image>(scene_paths::kFuelGauge))
        Prefs::SetFuel(fuel->fillAmount());
}

Coroutine Init::Autosave() {
    // The first save comes after one full interval; zero or less ends the loop.
    while (autosaveSeconds > 0) {
        co_await WaitForSecondsRealtime{autosaveSeconds};
        SaveGame();  // the store commits it at the end of the frame
    }
}

void Init::Fade() {
    clor = Lerp(clor, 0, Time::deltaTime());
    if (!Transition) return;
    if (auto* overlay = Transition->GetComponent<Image>()) overlay->color = Color{0, 0, 0, clor};
    // The fade shrinks by a share each call and never reaches zero. From 1 at 0.02 s per frame it
    // passes 0.05 after about 3 s.
    if (clor < kOverlayGone) {
        Destroy(Transition.Get());
        Transition.Reset();
        isLoaded = true;
    }
}

}  // namespace lh
