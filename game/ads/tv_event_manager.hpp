#pragma once
#include <functional>

#include "engine/core/component.hpp"
#include "game/ads/main_thread_queue.hpp"

namespace lh {

// Carries the advertising service's answers from its thread to the main thread: the queue is
// drained once per frame on "TovelEventManager", which survives scene loads.
class TvEventManager : public Component {
  public:
    // Creates the manager's object in the active scene if there is none alive.
    static void InitManager();
    static TvEventManager* instance();

    // Any thread. The action runs on the main thread in a later frame.
    static void QueueRunMainThread(std::function<void()> action);
    // Any thread. Runs once `delay` seconds of game time have passed.
    static void QueueRunMainThread(std::function<void()> action, float delay);

    // The queue itself, shared by every manager the game ever makes.
    static MainThreadQueue& Queue();

    void Update() override;
    void LateUpdate() override;
};

}  // namespace lh
