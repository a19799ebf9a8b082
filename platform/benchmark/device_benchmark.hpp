#pragma once
#include <atomic>
#include <functional>
#include <thread>

#include "engine/core/component.hpp"

namespace lh {

// Rates the device's CPU so the game can choose a graphics preset on the first start. The
// fixed workload runs on a worker thread so the frame loop keeps going; the score is read
// with totalScore() once isDone(), and a callback passed to Detect runs on the main thread
// (in Update) when it is ready.
class DeviceBenchmark : public Component {
  public:
    using Callback = std::function<void(float score)>;

    // Starts a measurement unless one is running. A finished one is measured anew.
    void Detect(Callback onDone = {});
    bool isRunning() const { return running_.load(std::memory_order_acquire); }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // 0 until a measurement has finished.
    float totalScore() const { return isDone() ? score_ : 0.0f; }

    void Update() override;
    void OnDestroy() override;
    ~DeviceBenchmark() override;

    // Runs the whole measurement on the calling thread.
    static float Measure();
    // What Detect runs instead of Measure, so a test knows the score it gets; empty restores
    // the real measurement. Set it before Detect, never while one runs.
    static void SetMeasurement(std::function<float()> measurement);
    // The score of one core's time for the workload on a device with that many cores.
    static float ScoreFrom(double singleCoreSeconds, int cores);
    static constexpr int kMaxCores = 4;

  private:
    void Join();

    std::thread worker_;
    std::atomic<bool> running_{false};
    std::atomic<bool> done_{false};
    float score_ = 0;  // written by the worker before done_ is released
    Callback onDone_;
    bool callbackDue_ = false;
};

}  // namespace lh
