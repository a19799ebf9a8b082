/*
 * Makes sound clips by name and fills in their samples late. Synthesize finds the name in a fixed
 * table and builds a clip that knows only its length, generator and seed; the first call to
 * samples() runs the generator. AudioClips() is the shared library that uses Synthesize as its
 * loader.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/clip_synth.hpp"

namespace lh {
namespace {

struct SynthEntry {
    std::string_view name;
    float seconds;
    AudioClip::Generator generator;
    uint32_t seed;
};

// The clips the game's scenes name. Variants of a sound differ by seed.
constexpr std::array<SynthEntry, 20> kSynthesized{{
    {"Engine", 2.0f, synth::EngineLoop, 1},
    {"EngineStart", 1.6f, synth::EngineStart, 2},
    {"EngineStop", 1.2f, synth::EngineStop, 3},
    {"Horn", 1.0f, synth::Horn, 4},
    {"AirBrake", 1.2f, synth::AirHiss, 5},
    {"AirBrake2", 0.9f, synth::AirHiss, 6},
    {"AirBrake3", 1.5f, synth::AirHiss, 7},
    {"BrakeOff", 0.6f, synth::BrakeOff, 8},
    {"Retarder", 1.0f, synth::Retarder, 9},
    {"Blinker", 0.5f, synth::BlinkerClick, 10},
    {"Reverse", 1.0f, synth::ReverseBeep, 11},
    {"Wiper", 1.0f, synth::WiperMotor, 12},
    {"Rain", 4.0f, synth::Rain, 13},
    {"Thunder1", 5.0f, synth::Thunder, 14},
    {"Thunder2", 4.0f, synth::Thunder, 15},
    {"Crash", 0.8f, synth::Crash, 16},
    {"Click", 0.06f, synth::UiClick, 17},
    {"Gear", 0.15f, synth::Crash, 18},
    {"MenuSong", 8.0f, synth::Music, 19},
    {"Music", 16.0f, synth::Music, 20},
}};

}  // namespace

// The sample count is fixed here, before any sample exists, so length() is right from the start:
// 1.5 s gives 66150 samples. A negative length gives an empty clip.
AudioClip::AudioClip(std::string clipName, float lengthSeconds, Generator generator, uint32_t seed)
    : name_(std::move(clipName)),
      sampleCount_(static_cast<size_t>(std::lround(std::max(0.0f, lengthSeconds) * kFrequency))),
      generator_(generator),
      seed_(seed) {}

AudioClip::AudioClip(std::string clipName, std::vector<float> samples)
    : name_(std::move(clipName)), sampleCount_(samples.size()), generator_(nullptr), seed_(0) {
    samples_ = std::move(samples);
    // Set now so that samples() returns these values instead of overwriting them with silence.
    generated_ = true;
}

const std::vector<float>& AudioClip::samples() const {
    // Callers on other threads wait here until the first one has finished, so none sees a
    // half-filled vector. After that the samples are not changed again, which is what lets the
    // reference be read without a lock.
    std::call_once(once_, [this] {
        if (generated_) return;
        samples_.assign(sampleCount_, 0.0f);
        if (generator_) generator_(samples_, seed_);
        generated_ = true;
    });
    return samples_;
}

bool AudioClip::isGenerated() const { return generated_; }

// The match is exact, case included. Each hit makes a new clip whose samples are not yet
// generated.
std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string_view name) {
    for (const auto& e : kSynthesized) {
        if (e.name == name)
            return std::make_shared<AudioClip>(std::string(name), e.seconds, e.generator, e.seed);
    }
    return nullptr;
}

std::vector<std::string> AudioClip::SynthesizedNames() {
    std::vector<std::string> names;
    for (const auto& e : kSynthesized) names.emplace_back(e.name);
    return names;
}

AssetLibrary<AudioClip>& AudioClips() {
    // Built once, on first use, with the loader already in place before a caller can reach the
    // library.
    static AssetLibrary<AudioClip> library = [] {
        AssetLibrary<AudioClip> lib;
        lib.SetLoader(&AudioClip::Synthesize);
        return lib;
    }();
    return library;
}

}  // namespace lh
