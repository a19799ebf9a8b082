#pragma once
#include "engine/core/component.hpp"

namespace lh {

// Where the game hears from (on the main camera), and the master volume.
class AudioListener : public Component {
  public:
    // 0..1; values outside are clamped.
    static float volume() { return volume_; }
    static void SetVolume(float v);
    // Holds every source (the mixer outputs silence while set).
    static bool pause() { return pause_; }
    static void SetPause(bool p) { pause_ = p; }
    static void Reset() {
        volume_ = 1;
        pause_ = false;
    }

  private:
    static inline float volume_ = 1;
    static inline bool pause_ = false;
};

}  // namespace lh
