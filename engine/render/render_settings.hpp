#pragma once
#include <memory>

#include "engine/core/math.hpp"

namespace lh {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting and fog; the front-end reads them every frame.
struct RenderSettings {
    static inline bool fog = true;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline float fogDensity = 0.01f;
    static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1};
    static inline Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1};
    static inline float ambientIntensity = 1;
    // How strongly surfaces mirror the reflection cube map, 0..1.
    static inline float reflectionIntensity = 1;
    static inline Color skyboxTint{0.5f, 0.5f, 0.5f, 1};
    static inline std::shared_ptr<Material> skybox;

    // Back to the start-up values (tests, a new scene).
    static void Reset();
};

}  // namespace lh
