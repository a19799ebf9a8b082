/*
 * Computes each sound's samples by arithmetic alone. A generator walks its buffer, turns the index
 * into seconds, and mixes sine tones, seeded noise or both, with filters and envelopes shaping the
 * result. Noise and LowPass carry state from one sample to the next, so samples must be made in
 * order from the first; both objects are local to a call, so calls share no changing state. The
 * clip's length is taken from the buffer's size.
 */
#include "engine/audio/clip_synth.hpp"

#include <algorithm>
#include <cmath>

namespace lh::synth {
namespace {

constexpr float kRate = 44100.0f;
constexpr float kTwoPi = 6.283185307179586f;

// A small deterministic noise source (xorshift), independent of the standard library's
// distributions so that every build makes the same samples.
class Noise {
  public:
    // The multiplication wraps at 32 bits and spreads neighbouring seeds such as 1 and 2 far
    // apart.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
        // Xorshift maps zero to zero, so a zero state would give the same value for ever.
        if (state_ == 0) state_ = 1;
    }
    float Next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits fit a float exactly; 0 maps to -1 and 16777215 to 1.
        return static_cast<float>(state_ & 0xFFFFFF) / 8388607.5f - 1.0f;
    }

  private:
    uint32_t state_;
};

// A one-pole low-pass filter.
class LowPass {
  public:
    // a_ is the share of the gap to the input closed at each sample: about 0.025 at 180 Hz and
    // 0.57 at 6000 Hz. A lower cutoff therefore follows the input more slowly.
    explicit LowPass(float cutoffHz) : a_(1 - std::exp(-kTwoPi * cutoffHz / kRate)) {}
    float operator()(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

  private:
    float a_;
    float y_ = 0;
};

float Seconds(size_t i) { return static_cast<float>(i) / kRate; }

// A frequency near `hz` with a whole number of periods in the clip, so the loop is seamless.
float LoopFrequency(float hz, size_t samples) {
    const float length = static_cast<float>(samples) / kRate;
    // In a 2 s clip, 100.3 Hz would make 200.6 periods; rounded to 201, the tone becomes 100.5 Hz.
    // At least one period is kept for very short clips.
    const float periods = std::max(1.0f, std::round(hz * length));
    return periods / length;
}

float Tone(float hz, float t) { return std::sin(kTwoPi * hz * t); }

// Short fades at both ends against clicks.
void Fade(std::vector<float>& out, float seconds = 0.005f) {
    // The default is 220 samples at each end. Half the clip is the limit, so the two fades never
    // overlap, and an empty clip skips the loop and its division by n.
    const size_t n = std::min(out.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
}

void Clamp(std::vector<float>& out) {
    for (auto& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace

void EngineLoop(std::vector<float>& out, uint32_t seed) {
    // A diesel idle: a low firing frequency with a few harmonics and some rumble.
    Noise noise(seed);
    LowPass rumble(180);
    const float f = LoopFrequency(32, out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        float s = 0.5f * Tone(f, t) + 0.25f * Tone(2 * f, t) + 0.15f * Tone(3 * f, t) +
                  0.08f * Tone(6 * f, t);
        // The squared half-frequency tone repeats f times a second, so this swing between 0.75 and
        // 1 also fits the loop.
        s *= 0.75f + 0.25f * Tone(f / 2, t) * Tone(f / 2, t);
        out[i] = 0.6f * s + 0.3f * rumble(noise.Next());
    }
    Clamp(out);
}

void Horn(std::vector<float>& out, uint32_t) {
    // Two reedy tones a third apart.
    const float a = LoopFrequency(311, out.size()), b = LoopFrequency(392, out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        float s = 0;
        for (int h = 1; h <= 5; ++h) {
            const float w = 1.0f / static_cast<float>(h);
            // Whole multiples of a and b keep whole periods in the clip. The weights add up to
            // about 4.57 over both tones, or 1.14 after the scaling below, hence the final Clamp.
            s += w * (Tone(a * static_cast<float>(h), t) + Tone(b * static_cast<float>(h), t));
        }
        out[i] = 0.25f * s;
    }
    Clamp(out);
}

void AirHiss(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass body(6000);
    const float length = static_cast<float>(out.size()) / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // A 20 ms attack, then a decay tied to the clip's length: it is down to about 0.05 at the
        // end whether the clip lasts 0.9 s or 1.5 s.
        const float envelope = std::min(1.0f, t / 0.02f) * std::exp(-3.0f * t / length);
        const float n = noise.Next();
        out[i] = 0.7f * envelope * (n - body(n));  // high-passed: the hiss
    }
    Fade(out);
    Clamp(out);
}

void BrakeOff(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass body(2500);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        out[i] = 0.8f * std::exp(-8.0f * t) * (noise.Next() - 0.5f * body(noise.Next()));
    }
    Fade(out);
    Clamp(out);
}

void Retarder(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass whine(900);
    const float f = LoopFrequency(55, out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        out[i] = 0.4f * Tone(f, t) + 0.2f * Tone(4 * f, t) + 0.3f * whine(noise.Next());
    }
    Clamp(out);
}

void BlinkerClick(std::vector<float>& out, uint32_t) {
    // One relay click at the start; the rest of the half-second is silence.
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // At 0.03 s the level has fallen to about 0.0025, so cutting to zero there needs no fade.
        out[i] = t < 0.03f ? std::exp(-200.0f * t) * Tone(2200, t) : 0.0f;
    }
}

void ReverseBeep(std::vector<float>& out, uint32_t) {
    const float f = LoopFrequency(1000, out.size());
    const float length = static_cast<float>(out.size()) / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // Half the clip holds half of a whole number of periods, so the tone stops at a zero
        // crossing.
        out[i] = t < length * 0.5f ? 0.5f * Tone(f, t) : 0.0f;
    }
    Fade(out);
}

void WiperMotor(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass hum(400);
    const float f = LoopFrequency(120, out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        out[i] = 0.3f * Tone(f, t) + 0.2f * hum(noise.Next());
    }
    Clamp(out);
}

void Rain(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass soft(3000);
    for (size_t i = 0; i < out.size(); ++i) {
        float s = 0.5f * soft(noise.Next());
        // The draw is mapped to 0..1, so about one sample in 2000 gets a drop, or some 22 a
        // second.
        if ((noise.Next() + 1) * 0.5f > 0.9995f) s += 0.5f * noise.Next();  // a drop
        out[i] = s;
    }
    Clamp(out);
}

void Thunder(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass deep(90), crack(1200);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float n = noise.Next();
        // The seed sets the speed of the roll: 14 gives 3.3 Hz and 15 gives 1.3 Hz. The level
        // swings between 0.2 and 1.
        const float roll = 0.6f + 0.4f * Tone(1.3f + static_cast<float>(seed % 3), t);
        // Both filters hear the same noise; the low rumble dies away slowly and the sharper crack
        // quickly.
        out[i] =
            3.0f * deep(n) * std::exp(-0.9f * t) * roll + 0.6f * crack(n) * std::exp(-6.0f * t);
    }
    Fade(out, 0.05f);
    Clamp(out);
}

void EngineStart(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass rumble(200);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float hz = t < 0.6f ? 12 + 10 * t : 32;  // cranking, then catching
        // The frequency changes with time, so phase is summed step by step. Computing it as hz * t
        // would make the wave jump when hz goes from 18 to 32.
        phase += kTwoPi * hz / kRate;
        const float level = t < 0.6f ? 0.4f : 0.7f;
        out[i] = level * (0.6f * std::sin(phase) + 0.3f * std::sin(3 * phase)) +
                 0.3f * rumble(noise.Next());
    }
    Fade(out);
    Clamp(out);
}

void EngineStop(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass rumble(160);
    float phase = 0;
    const float length = static_cast<float>(out.size()) / kRate;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float k = 1 - t / length;
        // Pitch slides from 32 Hz, where the engine start ends, down to 8 Hz while k also takes
        // the level to zero.
        phase += kTwoPi * (8 + 24 * k) / kRate;
        out[i] = k * (0.6f * std::sin(phase) + 0.3f * rumble(noise.Next()));
    }
    Fade(out);
    Clamp(out);
}

void Crash(std::vector<float>& out, uint32_t seed) {
    Noise noise(seed);
    LowPass body(700);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float n = noise.Next();
        // The decay runs in seconds, not in clip lengths: after 0.15 s the level is still about
        // 0.35, so a clip that short needs the Fade to end at zero.
        out[i] = std::exp(-7.0f * t) * (0.6f * n + 1.2f * body(n));
    }
    Fade(out);
    Clamp(out);
}

void UiClick(std::vector<float>& out, uint32_t) {
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        out[i] = 0.5f * std::exp(-120.0f * t) * Tone(1500, t);
    }
    // Only 88 samples, as a longer fade would swallow the click's attack. The peak stays within
    // 0.5, so no Clamp is needed.
    Fade(out, 0.002f);
}

void Music(std::vector<float>& out, uint32_t seed) {
    // A calm loop: a four-chord progression of soft triads, a note a half second.
    static constexpr float kChords[4][3] = {
        {261.63f, 329.63f, 392.00f},  // C
        {220.00f, 261.63f, 329.63f},  // Am
        {174.61f, 220.00f, 261.63f},  // F
        {196.00f, 246.94f, 293.66f},  // G
    };
    // An 8 s clip gets 2 s chords and 0.5 s notes; a 16 s clip gets twice that.
    const size_t perChord = out.size() / 4;
    const size_t perNote = std::max<size_t>(1, perChord / 4);
    Noise noise(seed);
    for (size_t i = 0; i < out.size(); ++i) {
        // Samples left over when the size does not divide by four stay on the last chord instead
        // of reading past the table. The inner maximum avoids dividing by zero in a clip under
        // four samples.
        const size_t chord = std::min<size_t>(3, i / std::max<size_t>(1, perChord));
        const size_t inNote = i % perNote;
        const float tn = static_cast<float>(inNote) / kRate;
        const float t = Seconds(i);
        // tn restarts with each note, so the level is zero at the moment the pitch changes and the
        // step makes no click.
        const float env = std::min(1.0f, tn / 0.02f) * std::exp(-2.5f * tn);
        // Four notes per chord over three voices: the first chord plays 0, 1, 2, 0 and the second
        // starts at 1.
        const size_t voice = (i / perNote) % 3;
        // The melody note sounds an octave above the chord, which is held quietly beneath it.
        float s = 0.25f * env * Tone(kChords[chord][voice] * 2, t);
        for (float hz : kChords[chord]) s += 0.08f * Tone(hz, t);
        out[i] = s + 0.003f * noise.Next();
    }
    Fade(out, 0.01f);
    Clamp(out);
}

}  // namespace lh::synth
