#pragma once
#include <algorithm>

#include "app/longhaul/render/frame_data.hpp"
#include "engine/render/material.hpp"

namespace lh::app {

// The weather wets the road surfaces by raising their gloss from 0.7 (dry) to 0.9 and lowering
// their occlusion strength: wet asphalt reads darker and mirrors the sky and the lights.
inline void DarkenWhenWet(const Material& material, MaterialParams& p) {
    if (!material.HasProperty("_OcclusionStrength") || !material.HasProperty("_GlossMapScale")) {
        return;
    }
    constexpr float kDryGloss = 0.7f, kWetGloss = 0.9f, kWetDarkening = 0.4f;
    const float wet = std::clamp(
        (material.GetFloat("_GlossMapScale") - kDryGloss) / (kWetGloss - kDryGloss), 0.0f, 1.0f);
    p.colour = glm::vec4(glm::vec3(p.colour) * (1 - kWetDarkening * wet), p.colour.w);
    p.specular *= 1 + 2 * wet;
}

}  // namespace lh::app
