#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.hpp"

namespace lh {

class AudioClip;

// Plays a clip at the object's position. The state is data: the front-end's mixer reads
// `isPlaying`, `time`, volume, pitch and mute. Playback moves on in real time through
// Advance, which AudioSystem calls once a frame for every enabled source (so a game paused
// at time scale 0 still hears its menu tune); the source's own Pause holds it. A source
// plays its clip when enabled with playOnAwake, and stops when disabled.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 0 holds the sound
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // 0 plays flat (2D), 1 fades with distance from the listener.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    // From the start (or from `time` after a Pause).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever this source plays, at a volume scale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Playback position in seconds within the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    // Moves playback on by `seconds` of real time times pitch; a clip that is not looping
    // stops at its end. The mixer calls this; so do tests.
    void Advance(float seconds);

    // Sounds started with PlayOneShot and not yet over, for the mixer.
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        float time = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    // Every enabled source, for the mixer and AudioSystem (main thread only).
    static const std::vector<AudioSource*>& active() { return active_; }

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    static inline std::vector<AudioSource*> active_;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace lh
