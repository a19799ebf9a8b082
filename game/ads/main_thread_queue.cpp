/*
 * Carries actions from any thread to the main thread through two queues, one released by frame and
 * one by game time, each with its own lock. A drain moves the ready actions into a main-thread
 * vector under the lock and runs them after releasing it, so they can post again without deadlock.
 * Atomic counts let an idle frame skip the locks.
 */
#include "game/ads/main_thread_queue.hpp"

#include <utility>

namespace lh {

void MainThreadQueue::Post(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
    // Stored while the lock is held, so the count cannot fall out of step with the deque.
    queued_.store(actions_.size(), std::memory_order_release);
}

void MainThreadQueue::PostDelayed(Action action, float delaySeconds) {
    if (!action) return;
    std::lock_guard lock(delayedMutex_);
    delayed_.push_back({delaySeconds, std::move(action)});
    delayedCount_.store(delayed_.size(), std::memory_order_release);
}

size_t MainThreadQueue::RunDue(void (*beforeRunning)()) {
    if (queued_.load(std::memory_order_acquire) == 0) return 0;
    {
        std::lock_guard lock(mutex_);
        if (due_ == 0) return 0;
        // Takes just the marked front: with two marked and a third posted since, two run and the
        // third waits for the next MarkFrameEnd.
        for (size_t i = 0; i < due_; ++i) {
            running_.push_back(std::move(actions_.front()));
            actions_.pop_front();
        }
        due_ = 0;
        queued_.store(actions_.size(), std::memory_order_release);
    }
    const size_t ran = running_.size();
    if (beforeRunning) beforeRunning();
    // By index: an action may post more, which lands in actions_, never here.
    for (size_t i = 0; i < running_.size(); ++i) running_[i]();
    running_.clear();
    return ran;
}

void MainThreadQueue::MarkFrameEnd() {
    if (queued_.load(std::memory_order_acquire) == 0) return;
    std::lock_guard lock(mutex_);
    due_ = actions_.size();
}

size_t MainThreadQueue::RunDelayed(float gameDelta) {
    if (delayedCount_.load(std::memory_order_acquire) == 0) return 0;
    {
        std::lock_guard lock(delayedMutex_);
        // Due ones out, the rest closed up in place, both in posting order.
        size_t kept = 0;
        for (size_t i = 0; i < delayed_.size(); ++i) {
            DelayAction& entry = delayed_[i];
            // A delay of 0.5 with steps of 0.2 leaves 0.3, then 0.1, then goes below zero, so it
            // runs on the third call.
            entry.delay -= gameDelta;
            if (entry.delay <= 0) {
                runningDelayed_.push_back(std::move(entry.action));
            } else {
                // The check avoids moving an entry onto itself, which could lose its action.
                if (kept != i) delayed_[kept] = std::move(entry);
                ++kept;
            }
        }
        delayed_.resize(kept);
        delayedCount_.store(delayed_.size(), std::memory_order_release);
    }
    const size_t ran = runningDelayed_.size();
    // A delayed action posted from here lands in delayed_ and is first counted down on the next
    // call.
    for (size_t i = 0; i < runningDelayed_.size(); ++i) runningDelayed_[i]();
    runningDelayed_.clear();
    return ran;
}

void MainThreadQueue::Clear() {
    {
        std::lock_guard lock(mutex_);
        actions_.clear();
        // Must be reset together with the deque, or RunDue would pop actions that are no longer
        // there.
        due_ = 0;
        queued_.store(0, std::memory_order_release);
    }
    std::lock_guard lock(delayedMutex_);
    delayed_.clear();
    delayedCount_.store(0, std::memory_order_release);
}

}  // namespace lh
