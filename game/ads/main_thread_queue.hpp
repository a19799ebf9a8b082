#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace lh {

// Work handed to the main thread from any thread. An action posted during a frame runs in a
// later frame, never in the one that posted it: the frame's end marks what is due, and the
// next frame runs only that, so an answer that arrives while a request is still being made
// cannot run inside it. Delayed actions count down in game time.
class MainThreadQueue {
  public:
    using Action = std::function<void()>;

    // Any thread.
    void Post(Action action);
    void PostDelayed(Action action, float delaySeconds);

    // Main thread. Runs, in posting order, what was due at the last MarkFrameEnd; returns how
    // many ran. Actions run outside the lock and may post more. `beforeRunning`, when given,
    // is called once first if anything is due.
    size_t RunDue(void (*beforeRunning)() = nullptr);
    // Main thread, once per frame after RunDue: what is queued now is due next frame.
    void MarkFrameEnd();
    // Main thread: counts the delayed actions down by `gameDelta` and runs those at or below
    // zero, in the order they were posted.
    size_t RunDelayed(float gameDelta);

    size_t pending() const { return queued_.load(std::memory_order_acquire); }
    size_t pendingDelayed() const { return delayedCount_.load(std::memory_order_acquire); }
    // Drops everything (a new run of the game in tests).
    void Clear();

  private:
    struct DelayAction {
        float delay = 0;
        Action action;
    };

    mutable std::mutex mutex_;
    std::deque<Action> actions_;
    size_t due_ = 0;  // how many at the front of actions_ the next RunDue takes
    std::atomic<size_t> queued_{0};

    std::mutex delayedMutex_;
    std::vector<DelayAction> delayed_;
    std::atomic<size_t> delayedCount_{0};

    // Main thread only: reused so that a frame's drain allocates nothing once warm.
    std::vector<Action> running_;
    std::vector<Action> runningDelayed_;
};

}  // namespace lh
