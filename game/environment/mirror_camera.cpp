#include "game/environment/mirror_camera.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "game/environment/render_wait.hpp"

namespace lh {

void MirrorCamera::OnEnable() {
    if (!cam) cam = GetComponent<Camera>();
    // One loop only, however often the mirror is switched on and off.
    StopAllCoroutines();
    StartCoroutine(RenderLoop());
}

void MirrorCamera::OnDisable() { StopAllCoroutines(); }

Coroutine MirrorCamera::RenderLoop() {
    for (;;) {
        if (Camera* c = cam.Get(); c && c->isActiveAndEnabled()) c->Render();
        co_await WaitForSeconds{RenderWait(shortWait)};
    }
}

}  // namespace lh
