#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "app/longhaul/audio/spatial.hpp"

namespace lh {
class AudioClip;
class AudioSource;
class GameObject;
class Scene;
}  // namespace lh

namespace lh::app {

// Mixes the clips of the scene's playing audio sources through SDL audio. The sources stay
// the truth: once a frame, Sync reads them on the main thread (and moves their playback on
// by the frame's real time); the device callback only plays the voices Sync left it, each
// from its own cursor, so playback stays smooth between frames. Sync also places each source
// in space (SpatialGain from the listener) and leaves the voice plain left/right gains, so the
// device never reads the scene. Where no device opens, not even SDL's dummy driver, the game
// runs silent.
class AudioMixer {
  public:
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False when there is no sound at all (one line says so); the game runs on.
    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }

    void Sync(Scene& scene, float realSeconds);
    // Silences everything from the next Sync on (an ad on the screen), and gives it back.
    void SetMuted(bool muted) { muted_ = muted; }

    // Mixes `frames` stereo frames into `out` (the device callback; tests call it directly).
    void Mix(float* out, int frames);
    // Voices playing now (for the overlay and tests).
    int activeVoices() const;
    void SetOutputRate(int rate) { outputRate_ = rate; }

    static constexpr int kMaxVoices = 64;

  private:
    struct Voice {
        bool active = false;
        uintptr_t owner = 0;  // the source it belongs to
        bool oneShot = false;
        std::shared_ptr<AudioClip> clip;
        const float* samples = nullptr;
        size_t length = 0;
        double cursor = 0;   // in clip samples, advanced by the device
        float mainTime = 0;  // the source's time at the last Sync
        StereoGain gain{0, 0}, targetGain{0, 0};
        float pitch = 1;
        bool loop = false;
        bool seen = false;
    };
    static void Callback(void* self, Uint8* stream, int bytes);
    void Want(uintptr_t owner, bool oneShot, const std::shared_ptr<AudioClip>& clip, float time,
              StereoGain gain, float pitch, bool loop, float dt);
    void Collect(GameObject& object, float dt);

    SDL_AudioDeviceID device_ = 0;
    bool startedAudio_ = false;
    int outputRate_ = 44100;
    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_;
    std::optional<ListenerPose> listener_;  // none: every source plays flat
    float master_ = 1;
    bool muted_ = false;
};

}  // namespace lh::app
