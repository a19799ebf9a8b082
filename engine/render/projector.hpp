#pragma once
#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

namespace lh {

// Lays a material on the surfaces in front of it (the headlight pool on the road).
class Projector : public Component {
  public:
    std::shared_ptr<Material> material;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    float fieldOfView = 60;
    float aspectRatio = 1;
    bool orthographic = false;
    float orthographicSize = 10;
    uint32_t ignoreLayers = 0;
};

}  // namespace lh
