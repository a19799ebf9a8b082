/*
 * Turns the playing sources of a scene into voices and mixes those into interleaved stereo floats.
 * On the main thread Sync walks the active objects through Collect, and Want matches each sound to
 * the voice already carrying it or fills a free slot; voices nobody asked for are then cleared. On
 * the device's thread Callback hands the buffer to Mix. Both sides share voices_ under mutex_,
 * which Sync holds for Collect and Want.
 */
#include "app/longhaul/audio/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace lh::app {
namespace {

// A source whose time moved further than this from where the voice expects it was set
// anew (Play, SetTime): the voice jumps there instead of running on.
constexpr float kSeekTolerance = 0.12f;

bool TryOpen(SDL_AudioDeviceID& device, int& rate, void* self,
             void (*callback)(void*, Uint8*, int)) {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = self;
    // Only the rate may differ from the request, so Mix can count on stereo floats and has just
    // outputRate_ to correct for.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) return false;
    rate = have.freq;
    return true;
}

}  // namespace

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        startedAudio_ = true;
        if (TryOpen(device_, outputRate_, this, &AudioMixer::Callback)) {
            // SDL opens a device paused; callbacks begin with this call.
            SDL_PauseAudioDevice(device_, 0);
            return true;
        }
        // SDL picks its driver when audio is initialised, so the subsystem goes down before the
        // dummy driver is tried.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedAudio_ = false;
    }
    // No sound card: SDL's dummy driver keeps the mixing (and its timing) going, silently.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        startedAudio_ = true;
        if (TryOpen(device_, outputRate_, this, &AudioMixer::Callback)) {
            SDL_PauseAudioDevice(device_, 0);
            Log::Info("longhaul: no audio device, sound is off");
            return true;
        }
    }
    Log::Info(std::string("longhaul: no audio (") + SDL_GetError() + "), sound is off");
    Close();
    return false;
}

void AudioMixer::Close() {
    // Closing waits for a running callback, and the callback takes mutex_; holding the lock here
    // could deadlock, so it is taken afterwards. Clearing the handle and the flag lets the
    // destructor call Close again.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedAudio_ = false;
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) v = {};
}

void AudioMixer::Callback(void* self, Uint8* stream, int bytes) {
    // A stereo frame is 8 bytes, so a buffer of 8192 bytes holds 1024 frames.
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(2 * sizeof(float)));
}

int AudioMixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::Want(uintptr_t owner, bool oneShot, const std::shared_ptr<AudioClip>& clip,
                      float time, StereoGain gain, float pitch, bool loop, float dt) {
    // An empty clip gets no voice, which keeps length above 0 for the fmod in Mix. With all slots
    // taken and none matching, the sound stays unheard this frame.
    const size_t length = clip->sampleCount();
    if (length == 0) return;
    // Running on: the same source and clip, near where the voice has got to.
    for (auto& v : voices_) {
        // A voice already seen is spoken for, so two shots of one clip from one source end up on
        // two voices.
        if (!v.active || v.seen || v.owner != owner || v.oneShot != oneShot ||
            v.clip.get() != clip.get()) {
            continue;
        }
        // From 1.0 s at pitch 2, a frame of 0.016 s leads to 1.032 s. The comparison uses the
        // source's time and not the device's cursor, so small differences between the two clocks
        // cause no jump.
        float expected = v.mainTime + dt * v.pitch;
        if (loop) expected = std::fmod(expected, clip->length());
        if (std::abs(expected - time) > kSeekTolerance && !oneShot) {
            v.cursor = static_cast<double>(time) * clip->frequency();
        } else if (oneShot && std::abs(expected - time) > kSeekTolerance) {
            continue;  // another shot of the same clip
        }
        v.seen = true;
        v.mainTime = time;
        v.targetGain = gain;
        v.pitch = pitch;
        v.loop = loop;
        return;
    }
    for (auto& v : voices_) {
        if (v.active) continue;
        const float* samples = clip->samples().data();  // generated here, not on the device
        v = {};
        v.active = true;
        v.seen = true;
        v.owner = owner;
        v.oneShot = oneShot;
        v.clip = clip;
        v.samples = samples;
        v.length = length;
        // The cursor counts clip samples: 0.5 s into a 22050 Hz clip is 11025.
        v.cursor = static_cast<double>(time) * clip->frequency();
        v.mainTime = time;
        // A new voice starts at its target, with no glide up from 0.
        v.gain = v.targetGain = gain;
        v.pitch = pitch;
        v.loop = loop;
        return;
    }
}

// An inactive object ends the descent, so its children are not asked for either and Sync drops
// their voices.
void AudioMixer::Collect(GameObject& object, float dt) {
    if (!object.activeInHierarchy()) return;
    for (const auto& owned : object.components()) {
        auto* source = dynamic_cast<AudioSource*>(owned.get());
        if (!source || !source->enabled()) continue;
        const float level = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * master_;
        StereoGain gain{level, level};
        if (source->spatialBlend > 0) {
            const StereoGain placed =
                SpatialGain(listener_, {source->transform().position(), source->spatialBlend,
                                        source->minDistance, source->maxDistance});
            gain = {level * placed.left, level * placed.right};
        }
        // The address serves as an identity for matching and is not read through.
        const auto owner = reinterpret_cast<uintptr_t>(source);
        if (source->isPlaying() && source->clip) {
            // A negative pitch becomes 0, so the cursor stands still instead of running below the
            // first sample.
            Want(owner, false, source->clip, source->time(), gain, std::max(source->pitch, 0.0f),
                 source->loop, dt);
        }
        for (const auto& shot : source->oneShots()) {
            if (shot.clip) {
                Want(owner, true, shot.clip, shot.time,
                     {gain.left * shot.volume, gain.right * shot.volume},
                     std::max(source->pitch, 0.0f), false, dt);
            }
        }
        // Advanced after Want has read the time, so voices are matched on the time before this
        // frame's step.
        if (!AudioListener::pause()) source->Advance(dt);
    }
    for (Transform* child : object.transform().children()) Collect(child->gameObject(), dt);
}

void AudioMixer::Sync(Scene& scene, float realSeconds) {
    listener_.reset();
    if (auto* listener = scene.FindObjectOfType<AudioListener>(); listener && listener->enabled()) {
        listener_ = ListenerPose{listener->transform().position(), listener->transform().right()};
    }
    master_ = muted_ || AudioListener::pause() ? 0.0f : AudioListener::volume();
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) v.seen = false;
    for (GameObject* root : scene.roots()) Collect(*root, realSeconds);
    // Voices whose source stopped, went away or was hidden end here (released on this thread).
    for (auto& v : voices_) {
        if (v.active && !v.seen) v = {};
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    // At an output rate of 48000 and pitch 1 the cursor moves 0.91875 clip samples per frame.
    const double rateRatio = 44100.0 / std::max(outputRate_, 1);
    for (auto& v : voices_) {
        if (!v.active || !v.samples) continue;
        const double step = v.pitch * rateRatio;
        // Gain and pan glide over one buffer, so volume and position changes do not click.
        const float span = static_cast<float>(std::max(frames, 1));
        const float leftStep = (v.targetGain.left - v.gain.left) / span;
        const float rightStep = (v.targetGain.right - v.gain.right) / span;
        for (int i = 0; i < frames; ++i) {
            // A finished voice without a loop stays active but silent until Sync no longer finds
            // its sound.
            if (v.cursor >= static_cast<double>(v.length)) {
                if (!v.loop) break;
                v.cursor = std::fmod(v.cursor, static_cast<double>(v.length));
            }
            const size_t a = static_cast<size_t>(v.cursor);
            // Cursor 10.25 gives three quarters of sample 10 and one quarter of 11. A loop blends
            // its last sample into the first; otherwise the last one is repeated.
            const size_t b = a + 1 < v.length ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(v.cursor - static_cast<double>(a));
            const float s = v.samples[a] * (1 - t) + v.samples[b] * t;
            out[2 * i] += s * v.gain.left;
            out[2 * i + 1] += s * v.gain.right;
            v.gain.left += leftStep;
            v.gain.right += rightStep;
            v.cursor += step;
        }
        // Lands exactly on the target, without the rounding of the steps, also where the voice
        // ended inside the buffer.
        v.gain = v.targetGain;
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace lh::app
