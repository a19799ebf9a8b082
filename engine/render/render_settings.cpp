/*
 * Puts the scene-wide settings back to the values their declarations start with; a default changed
 * in one place must be changed in the other as well.
 */
#include "engine/render/render_settings.hpp"

#include "engine/render/material.hpp"

namespace lh {

void RenderSettings::Reset() {
    fog = true;
    fogMode = FogMode::Linear;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    ambientLight = {0.21f, 0.23f, 0.26f, 1};
    ambientSkyColor = {0.21f, 0.23f, 0.26f, 1};
    ambientIntensity = 1;
    reflectionIntensity = 1;
    skyboxTint = {0.5f, 0.5f, 0.5f, 1};
    // Gives up this reference only; the material lives on while something else holds it.
    skybox.reset();
}

}  // namespace lh
