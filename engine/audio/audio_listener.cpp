/*
 * Sets the master volume; NaN becomes 0, since both range comparisons would let it through.
 */
#include "engine/audio/audio_listener.hpp"

#include <cmath>

namespace lh {

void AudioListener::SetVolume(float v) {
    if (std::isnan(v)) v = 0;
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace lh
