#pragma once
// Which build of the lit shader a draw needs. A software rasteriser runs both sides of a branch
// on a uniform, so every feature a surface does not use (a texture, rain drops, shadows, local
// lights, fog) is compiled out of its variant instead of switched off by a uniform.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "app/longhaul/render/frame_data.hpp"

namespace lh::app {

enum LitFeature : uint32_t {
    kLitProjector = 1u << 0,  // a projector reaches it (the headlight pool)
    kLitMain = 1u << 1,       // "_MainTex" image
    kLitDetail = 1u << 2,     // "_DetailAlbedoMap"
    kLitDrops = 1u << 3,      // rain drops over its surface
    kLitShadows = 1u << 4,    // receives the sun's shadow
    kLitLights = 1u << 5,     // point or spot lights reach it
    kLitFogLinear = 1u << 6,
    kLitFogExp = 1u << 7,
    kLitFogExp2 = 1u << 8,
    kLitInstanced = 1u << 9,  // the model matrix comes per instance
};

// The key of a variant: the shader kind in the low byte, the features above it.
inline uint32_t LitKey(ShaderKind kind, uint32_t features) {
    // Unlit surfaces are not lit, shadowed or lit by projectors, whatever reaches them.
    if (kind == ShaderKind::Unlit) features &= ~(kLitProjector | kLitShadows | kLitLights);
    return static_cast<uint32_t>(kind) | (features << 8);
}
inline ShaderKind LitKind(uint32_t key) { return static_cast<ShaderKind>(key & 0xffu); }
inline uint32_t LitFeatures(uint32_t key) { return key >> 8; }

inline uint32_t FogFeature(bool fog, int mode) {
    if (!fog) return 0;
    return mode == 1 ? kLitFogExp : mode == 2 ? kLitFogExp2 : kLitFogLinear;
}

// The defines that build a variant.
inline std::string LitDefines(uint32_t key) {
    std::string d;
    switch (LitKind(key)) {
        case ShaderKind::Standard:
            break;
        case ShaderKind::Specular:
            d += "#define LIT_SPECULAR_SETUP\n";
            break;
        case ShaderKind::Diffuse:
            d += "#define LIT_DIFFUSE_ONLY\n";
            break;
        case ShaderKind::Unlit:
            d += "#define LIT_UNLIT\n";
            break;
    }
    static constexpr std::array<std::pair<uint32_t, const char*>, 10> kNames = {{
        {kLitProjector, "LIT_PROJECTOR"},
        {kLitMain, "LIT_MAIN"},
        {kLitDetail, "LIT_DETAIL"},
        {kLitDrops, "LIT_DROPS"},
        {kLitShadows, "LIT_SHADOWS"},
        {kLitLights, "LIT_LIGHTS"},
        {kLitFogLinear, "LIT_FOG_LINEAR"},
        {kLitFogExp, "LIT_FOG_EXP"},
        {kLitFogExp2, "LIT_FOG_EXP2"},
        {kLitInstanced, "LIT_INSTANCED"},
    }};
    for (const auto& [bit, name] : kNames) {
        if (LitFeatures(key) & bit) d += std::string("#define ") + name + "\n";
    }
    return d;
}

// The local lights (of those picked for the camera) whose reach touches a bounding sphere:
// bit i for light i. `lights` holds xyz and range, as the shader takes them.
template <size_t N>
uint32_t LightsReaching(const std::array<glm::vec4, N>& lights, int count, const glm::vec3& centre,
                        float radius) {
    uint32_t mask = 0;
    for (int i = 0; i < count && i < static_cast<int>(N); ++i) {
        const glm::vec4& l = lights[static_cast<size_t>(i)];
        const glm::vec3 d = glm::vec3(l) - centre;
        const float reach = l.w + radius;
        if (glm::dot(d, d) < reach * reach) mask |= 1u << i;
    }
    return mask;
}

}  // namespace lh::app
