/*
 * Keeps a source's playback state and moves it through time. Enabling lists the source in the
 * shared active_ and disabling removes it; Advance moves the main clip and the one-shots by the
 * same pitch-scaled step. playing_ stays true during a pause, so UnPause carries on from the kept
 * time_.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"

namespace lh {
namespace {

// Moves a play position on; false once a clip that does not loop has ended.
bool Move(float& time, float seconds, float length, bool loop) {
    time += seconds;
    if (time < length) return true;
    if (!loop || length <= 0) return false;
    // One step may pass the end several times: in a 2 s loop, 6.2 s becomes 0.2 s. The length test
    // above keeps a zero divisor out.
    time = std::fmod(time, length);
    return true;
}

}  // namespace

// Without this, active_ could keep a pointer to a destroyed source.
AudioSource::~AudioSource() { std::erase(active_, this); }

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    oneShots_.push_back({oneShot, volumeScale, 0});
}

void AudioSource::SetTime(float seconds) {
    if (!clip || std::isnan(seconds)) return;
    time_ = std::clamp(seconds, 0.0f, clip->length());
}

void AudioSource::Advance(float seconds) {
    if (paused_ || seconds <= 0) return;
    // A negative pitch counts as 0, so it holds the sound and never plays backwards.
    const float step = seconds * std::max(pitch, 0.0f);
    if (playing_) {
        if (!clip || !Move(time_, step, clip->length(), loop)) {
            playing_ = false;
            time_ = 0;
        }
    }
    std::erase_if(oneShots_,
                  [&](OneShot& s) { return !Move(s.time, step, s.clip->length(), false); });
}

void AudioSource::OnEnable() {
    // A source listed twice would be advanced twice a frame.
    if (std::find(active_.begin(), active_.end(), this) == active_.end()) active_.push_back(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    std::erase(active_, this);
}

}  // namespace lh
