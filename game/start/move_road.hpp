#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

// The start screen's scrolling scenery: road tiles, mountains and trees slide backwards and
// are recycled to the front; now and then a traffic vehicle overtakes.
class MoveRoad : public Component {
public:
    float roadSpeed = 1;
    float mountainSpeed = 1;
    float treeSpeed = 1;
    std::vector<Ref<GameObject>> roads;
    std::vector<Ref<GameObject>> mountains;
    std::vector<Ref<GameObject>> trees;
    std::vector<Ref<GameObject>> traffic;  // vehicle templates
};

}  // namespace lh
