#pragma once
#include "engine/core/component.hpp"

namespace lh {

// The start screen's Play button while the start screen has no logic of its own yet: a
// click loads the driving scene.
class PlayButton : public Component {
public:
    void Start() override;
};

}  // namespace lh
