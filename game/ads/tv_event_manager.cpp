/*
 * Owns the queue that moves actions onto the main thread and the object that drains it each frame.
 * The queue exists apart from any manager, so actions can be posted before one is created and
 * outlast one that is destroyed.
 */
#include "game/ads/tv_event_manager.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace lh {
namespace {
Ref<TvEventManager> managerInstance;
}

MainThreadQueue& TvEventManager::Queue() {
    // Never destroyed: the service thread may still post to it while the program exits.
    static MainThreadQueue& queue = *new MainThreadQueue;
    return queue;
}

void TvEventManager::InitManager() {
    // Safe to repeat: a live manager is kept. Without an active scene nothing is made, and a later
    // call tries again.
    if (auto* live = managerInstance.Get(); live && !live->destroyRequested()) return;
    Scene* scene = Scene::Active();
    if (!scene) return;
    GameObject* go = scene->CreateGameObject("TovelEventManager");
    go->dontDestroyOnLoad = true;
    managerInstance = go->AddComponent<TvEventManager>();
}

TvEventManager* TvEventManager::instance() { return managerInstance.Get(); }

void TvEventManager::QueueRunMainThread(std::function<void()> action) {
    Log::Info("EventManager.QueueRunMainThread add");
    Queue().Post(std::move(action));
}

void TvEventManager::QueueRunMainThread(std::function<void()> action, float delay) {
    Queue().PostDelayed(std::move(action), delay);
}

void TvEventManager::Update() {
    MainThreadQueue& queue = Queue();
    // Due actions run first, then the delayed ones are advanced by this frame's time.
    queue.RunDue([] { Log::Info("EventManager.actionQueues Update"); });
    queue.RunDelayed(Time::deltaTime());
}

// The queue is told of the frame's end only after `Update` has drained it.
void TvEventManager::LateUpdate() { Queue().MarkFrameEnd(); }

}  // namespace lh
