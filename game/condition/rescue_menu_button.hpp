#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace lh {

// Authored on the buttons that open and answer the road-assistance menu: a click runs one
// operation of the RescueTruck on "UI/RescueMenu".
class RescueMenuButton : public Component {
  public:
    std::string action;  // "ShowUI", "HideUI", "Video" or "Pay"

    void Start() override;
};

}  // namespace lh
