#pragma once
#include "engine/core/component.hpp"

namespace lh {

// The loader of one map section, on an object named section + "Load": the section under
// "Map" is shown while the truck is inside the loader's volume.
class LoadMap : public Component {
public:
    bool isins = false;  // the truck is inside and the section is shown
    bool isunl = false;  // the truck is outside and the section is hidden
};

}  // namespace lh
