/*
 * Applies a component's active state and drives the timed routines it holds. RefreshState compares
 * the wanted state with the last one applied and fires callbacks only on a change. Stopping a
 * routine only marks it while routineDepth_ is above zero; the call that brings the depth back to
 * zero purges, so a purge does not destroy a frame that is still running.
 */
#include "engine/core/component.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace lh {

Component::~Component() {
    for (auto& r : routines_) {
        if (r.root) Coroutine::DestroyTree(r.root);
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshState();
}

void Component::RefreshState() {
    if (destroying_) return;
    GameObject& go = *gameObject_;
    if (!awoken_) {
        // Leaves awoken_ false, so a later RefreshState tries again.
        if (!go.activeInHierarchy() || go.scene().batchDepth_ > 0) return;
        // Set before the call, so that a SetEnabled inside Awake cannot run Awake twice.
        awoken_ = true;
        Awake();
        if (destroying_) return;
    }
    const bool should = enabled_ && go.activeInHierarchy();
    if (should == activeAndEnabled_) return;
    // Stored before the callbacks: a SetEnabled(false) inside OnEnable then sees a change and runs
    // OnDisable.
    activeAndEnabled_ = should;
    if (should) {
        if (!started_) go.scene().AwaitStart(this);
        go.scene().JoinPhaseLists(this);
        OnEnable();
    } else {
        StopAllCoroutines();
        OnDisable();
    }
}

CoroutineId Component::StartCoroutine(Coroutine routine) {
    if (!activeAndEnabled_) {
        Log::Error("a timed routine cannot start on the inactive object \"" + gameObject_->name +
                   "\"");
        return {};
    }
    Coroutine::Handle h = routine.Release();
    if (!h) return {};
    const CoroutineId id{nextRoutineId_++};
    // Listed before its first run, so that the routine can already be stopped from within its own
    // code.
    routines_.push_back({h, id, false});
    scene().HoldRoutines(this);
    ++routineDepth_;
    const bool running = Coroutine::Tick(h);
    --routineDepth_;
    if (!running) StopCoroutine(id);
    if (routineDepth_ == 0) PurgeStoppedRoutines();
    return running ? id : CoroutineId{};
}

void Component::StopCoroutine(CoroutineId id) {
    for (auto& r : routines_) {
        if (r.id == id) r.stopped = true;
    }
    if (routineDepth_ == 0) PurgeStoppedRoutines();
}

void Component::StopAllCoroutines() {
    for (auto& r : routines_) r.stopped = true;
    if (routineDepth_ == 0) PurgeStoppedRoutines();
}

void Component::TickCoroutines() {
    ++routineDepth_;
    const size_t count = routines_.size();  // routines started now wait for the next frame
    // Goes by index because a routine may start another and make routines_ reallocate. Nothing is
    // erased meanwhile, as the depth is above zero.
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        const Coroutine::Handle h = routines_[i].root;
        if (!Coroutine::Tick(h)) routines_[i].stopped = true;
        if (!activeAndEnabled_) break;
    }
    --routineDepth_;
    if (routineDepth_ == 0) PurgeStoppedRoutines();
}

void Component::PurgeStoppedRoutines() {
    auto stopped = [](const Routine& r) { return r.stopped; };
    for (auto& r : routines_) {
        if (r.stopped && r.root) {
            Coroutine::DestroyTree(r.root);
            r.root = {};
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), stopped), routines_.end());
}

}  // namespace lh
