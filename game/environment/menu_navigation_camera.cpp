/*
 * Swaps the global fog and ambient settings around one camera's draw. OnPreRender remembers and
 * replaces them, OnPostRender puts them back, and drawing_ marks the time between. The listeners
 * capture a bare this, so OnDisable has to remove them, using the camera kept in hooked_.
 */
#include "game/environment/menu_navigation_camera.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_settings.hpp"

namespace lh {

void MenuNavigationCamera::OnEnable() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    hooked_ = camera;
    preRender_ = camera->onPreRender.AddListener([this](Camera&) { OnPreRender(); });
    postRender_ = camera->onPostRender.AddListener([this](Camera&) { OnPostRender(); });
}

void MenuNavigationCamera::OnDisable() {
    if (Camera* camera = hooked_.Get()) {
        camera->onPreRender.RemoveListener(preRender_);
        camera->onPostRender.RemoveListener(postRender_);
    }
    hooked_.Reset();
    // Switched off mid-draw: the scene must not stay without its fog.
    if (drawing_) OnPostRender();
}

void MenuNavigationCamera::OnPreRender() {
    // The old values must be read before the lines below overwrite them.
    revertFogState = RenderSettings::fog;
    acolor = RenderSettings::ambientLight;
    RenderSettings::fog = false;
    RenderSettings::ambientLight = bcolor;
    RenderSettings::ambientSkyColor = bcolor;
    drawing_ = true;
}

void MenuNavigationCamera::OnPostRender() {
    // Without a draw before it there is nothing remembered to put back.
    if (!drawing_) return;
    // Cleared so that a second call cannot write old values over settings changed since.
    drawing_ = false;
    RenderSettings::fog = revertFogState;
    RenderSettings::ambientLight = acolor;
    RenderSettings::ambientSkyColor = acolor;
}

}  // namespace lh
