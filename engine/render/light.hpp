#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light source; it shines along its object's forward direction.
class Light : public Component {
  public:
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // degrees, full cone
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    uint32_t cullingMask = 0xFFFFFFFFu;
    // A street lamp: dark by day, brightening as the night falls.
    bool nightOnly = false;
};

}  // namespace lh
