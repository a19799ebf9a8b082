#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.hpp"

namespace lh {

class Material;

// Marks a ground tile (layer 10) whose renderer takes its detailed materials while the
// truck is on it.
class SplatChange : public Component {
  public:
    std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace lh
