#pragma once
#include "engine/core/component.hpp"

namespace lh {

// The depot trigger that offers to open the job list when the truck drives in.
class OpenJobList : public Component {
public:
    bool hasEntered = false;  // the prompt is open for the truck now inside
};

}  // namespace lh
