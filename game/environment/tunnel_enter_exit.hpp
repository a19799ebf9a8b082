#pragma once
#include "engine/core/component.hpp"

namespace lh {

// A tunnel's trigger zone: no rain while the truck is inside.
class TunnelEnterExit : public Component {};

}  // namespace lh
