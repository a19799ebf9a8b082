#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace lh {

class GameObject;

// The loader of one map section, on an object named section + "Load": the section under
// "Map" is shown while the truck is inside the loader's volume.
class LoadMap : public Component {
  public:
    bool isins = false;  // the truck is inside and the section is shown
    bool isunl = false;  // the truck is outside and the section is hidden

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    // The section's name: the loader's name with every "Load" taken out.
    std::string SectionName() const;
    // "Map/Cities/<city>" for a city section, "Map/<name>" otherwise; hidden ones included.
    GameObject* Section(const std::string& name, bool city) const;
};

}  // namespace lh
