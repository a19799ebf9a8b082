#pragma once
#include <cstdint>

namespace lh {

// The frame clock. Game time is scaled by the time scale; real time is not. Both advance only
// when the main loop steps a frame, so a test that steps with a chosen delta sees exact times.
class Time {
  public:
    // Scaled seconds of this frame; inside FixedUpdate, the fixed step.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Seconds of game time per physics step; 0 stands physics still.
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step < 0 ? 0 : step; }
    // Game seconds since start (kept in double so that many small steps add up exactly enough).
    static double time() { return time_; }
    static double realtimeSinceStartup() { return realtime_; }
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    // Driven by the main loop only.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }
    // Back to the start-up state (tests, a new run of the loop).
    static void Reset();

  private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0;
    static inline double realtime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace lh
