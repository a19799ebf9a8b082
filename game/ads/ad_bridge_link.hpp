#pragma once

namespace lh {

// Makes the bridge reachable through GetAdBridge() for the subsystems that ask for ads by
// placement (the start screen, the garage).
void RegisterAdBridgeAccessor();

}  // namespace lh
