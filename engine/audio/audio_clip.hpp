#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_library.hpp"

namespace lh {

// A mono sound at 44.1 kHz. No sound file ships: every clip is synthesised from its name by
// the generator registered for it ("Engine", "Horn", "AirBrake", "Thunder1", ...), and its
// samples are made on first use. The same name always gives the same samples.
class AudioClip {
  public:
    static constexpr int kFrequency = 44100;
    using Generator = void (*)(std::vector<float>& out, uint32_t seed);

    AudioClip(std::string clipName, float lengthSeconds, Generator generator, uint32_t seed = 0);
    // A clip from given samples (tests, a front-end that loads its own).
    AudioClip(std::string clipName, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int frequency() const { return kFrequency; }
    int channels() const { return 1; }
    size_t sampleCount() const { return sampleCount_; }
    float length() const { return static_cast<float>(sampleCount_) / kFrequency; }
    // Generates the samples on the first call; safe from the mixer thread.
    const std::vector<float>& samples() const;
    bool isGenerated() const;

    // The synthesised clip of that name (shared), or null for a name without a generator.
    static std::shared_ptr<AudioClip> Synthesize(std::string_view name);
    // The names that Synthesize knows.
    static std::vector<std::string> SynthesizedNames();

  private:
    std::string name_;
    size_t sampleCount_;
    Generator generator_;
    uint32_t seed_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> generated_{false};
};

// Clips by name; unknown names are synthesised when a generator has that name.
AssetLibrary<AudioClip>& AudioClips();

}  // namespace lh
