#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace lh {

// Authored on a dashboard or control-panel button: its click reaches the dashboard's
// dispatcher (DashboardButtons::OnClick on "UI/DashBoard") with the button's name.
class DashboardClick : public Component {
  public:
    std::string button;  // the dispatcher's name for it: "Headlight", "Camera", "CC", ...

    void Start() override;
};

}  // namespace lh
