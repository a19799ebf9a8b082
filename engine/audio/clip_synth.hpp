#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace lh::synth {

// The procedural sounds. Each fills `out` (already sized) with samples in -1..1 at 44.1 kHz;
// the same seed gives the same samples. Looping sounds repeat seamlessly: their tones fit a
// whole number of periods into the clip.
void EngineLoop(std::vector<float>& out, uint32_t seed);
void Horn(std::vector<float>& out, uint32_t seed);
void AirHiss(std::vector<float>& out, uint32_t seed);
void BrakeOff(std::vector<float>& out, uint32_t seed);
void Retarder(std::vector<float>& out, uint32_t seed);
void BlinkerClick(std::vector<float>& out, uint32_t seed);
void ReverseBeep(std::vector<float>& out, uint32_t seed);
void WiperMotor(std::vector<float>& out, uint32_t seed);
void Rain(std::vector<float>& out, uint32_t seed);
void Thunder(std::vector<float>& out, uint32_t seed);
void EngineStart(std::vector<float>& out, uint32_t seed);
void EngineStop(std::vector<float>& out, uint32_t seed);
void Crash(std::vector<float>& out, uint32_t seed);
void UiClick(std::vector<float>& out, uint32_t seed);
void Music(std::vector<float>& out, uint32_t seed);

}  // namespace lh::synth
