#pragma once
#include <memory>

#include "engine/core/component.hpp"

namespace lh {

class Material;

// A trigger zone on the truck: ground tiles it touches get their detailed materials, the
// others keep one plain grass material.
class CheckSplat : public Component {
  public:
    std::shared_ptr<Material> grass;  // the plain material

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace lh
