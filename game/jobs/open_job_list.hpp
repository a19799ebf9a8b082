#pragma once
#include "engine/core/component.hpp"

namespace lh {

// The depot trigger that offers to open the job list when the truck drives in.
class OpenJobList : public Component {
  public:
    bool hasEntered = false;  // the prompt is open for the truck now inside

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // Opens the menu on the job list with the first offer selected.
    void ShowList();
};

}  // namespace lh
