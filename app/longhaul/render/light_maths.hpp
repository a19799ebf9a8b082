#pragma once
// The lighting maths the shaders share with the CPU side, as plain functions so they can be
// checked without a GPU. The GLSL copy of the tone curve is shaders::kToneMap, which is given
// this knee when the shaders are built.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>

namespace lh::app {

// Tone mapping: colours up to the knee stay as they are, brighter ones are eased into 1 along
// a curve that leaves at the knee with slope 1. It works on the brightest channel and scales
// all three alike, so a bright colour keeps its hue instead of bleaching to white.
inline constexpr float kToneKnee = 0.7f;

inline float ToneMapped(float value) {
    if (value <= kToneKnee) return value;
    const float room = 1 - kToneKnee;
    return kToneKnee + room * (1 - std::exp(-(value - kToneKnee) / room));
}

inline glm::vec3 ToneMap(const glm::vec3& colour) {
    const float peak = std::max({colour.x, colour.y, colour.z});
    if (peak <= kToneKnee) return glm::max(colour, glm::vec3(0));
    return glm::max(colour * (ToneMapped(peak) / peak), glm::vec3(0));
}

// Ambient light from above and below: the sky side a little brighter and tinted by the sky,
// the ground side darker, so a side wall keeps about the flat ambient of before.
struct Hemisphere {
    glm::vec3 sky{0};
    glm::vec3 ground{0};
};

inline Hemisphere HemisphereAmbient(const glm::vec3& ambient, const glm::vec3& skyColour) {
    const float peak = std::max({skyColour.x, skyColour.y, skyColour.z, 1e-3f});
    const glm::vec3 tint = glm::mix(glm::vec3(1), skyColour / peak, 0.25f);
    return {ambient * tint * 1.3f, ambient * glm::vec3(0.62f, 0.6f, 0.55f)};
}

// How much of the night there is: 0 by day, 1 at full night, from the sky's day-night value.
inline float NightAmount(float dayNight) { return 1 - std::clamp(dayNight, 0.0f, 1.0f); }

// What a material with "_NightEmission" gives off: its own colour, times that strength, as the
// night falls (lit windows, lamp heads).
inline glm::vec3 NightGlow(const glm::vec3& colour, float strength, float night) {
    return colour * std::max(strength, 0.0f) * std::clamp(night, 0.0f, 1.0f);
}

// Lit windows shine in warm indoor light whatever the colour of their wall.
inline constexpr glm::vec3 kWindowLight{1.0f, 0.78f, 0.48f};

// A street lamp's light as night falls; by day (night at or below kLampsOffBelow) it is
// left out altogether, so it costs no fragment anything.
inline constexpr float kLampsOffBelow = 0.02f;

inline glm::vec3 LampLight(const glm::vec3& colour, float night) {
    return night <= kLampsOffBelow ? glm::vec3(0) : colour * std::min(night, 1.0f);
}

// Which windows of a wall are lit: a hash of the window's cell (one texture repeat is one
// window) and of the wall, so each wall has its own fixed pattern. The lit shader's
// WindowLit is the same integer hash, so the picture and this agree exactly.
inline uint32_t WallSeed(const glm::vec3& origin) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::floor(origin.x))) * 73856093u ^
           static_cast<uint32_t>(static_cast<int32_t>(std::floor(origin.z))) * 19349663u;
}

inline bool WindowLit(int column, int row, uint32_t seed, float share) {
    uint32_t h = static_cast<uint32_t>(column) * 374761393u +
                 static_cast<uint32_t>(row) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f < share;
}

}  // namespace lh::app
