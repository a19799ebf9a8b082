#pragma once
#include "engine/core/main_loop.hpp"

namespace lh {

// Moves every enabled audio source on by the frame's real time, at the end of each frame,
// so that clips end and isPlaying turns false with or without a sound device. The front-end
// mixes from the sources' state after the frame.
class AudioSystem : public LoopSystem {
  public:
    void EndOfFrame() override;
};

}  // namespace lh
