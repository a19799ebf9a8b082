#pragma once
#include <string_view>

namespace lh {

// Grants what a watched video of reward tag `type` pays for, through the grant interfaces the
// other subsystems provide. A tag that matches nothing, a grant whose provider is not in the
// scene, or a grant that fails, ends quietly with the player's state as it was.
void GrantReward(std::string_view type);

}  // namespace lh
