/*
 * Runs the frame: it keeps the systems sorted by slot, advances time, and calls the active scene's
 * phases and the systems' hooks in turn. Fixed steps are paid for from an accumulator of game time
 * that carries the unused part over. Scene::Active() is asked again before each group of scene
 * calls, since a call in between may have changed it.
 */
#include "engine/core/main_loop.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace lh {

void MainLoop::AddSystem(SystemSlot slot, LoopSystem* system) {
    // upper_bound puts a newcomer behind those of its own slot. The index is taken before either
    // insert, so both vectors stay parallel.
    const auto at = std::upper_bound(slots_.begin(), slots_.end(), slot);
    systems_.insert(systems_.begin() + (at - slots_.begin()), system);
    slots_.insert(at, slot);
}

void MainLoop::RemoveSystem(LoopSystem* system) {
    for (size_t i = systems_.size(); i-- > 0;) {
        if (systems_[i] != system) continue;
        systems_.erase(systems_.begin() + static_cast<std::ptrdiff_t>(i));
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void MainLoop::Step(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    Scene* scene = Scene::Active();
    if (scene) scene->RunStarts();

    const float fixed = Time::fixedDeltaTime();
    if (fixed > 0) {
        // With a fixed step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next.
        fixedAccumulator_ += Time::deltaTime();
        int steps = 0;
        // A little slack so that a frame of exactly one step is one step, not zero.
        while (fixedAccumulator_ + 1e-7 >= fixed && steps < kMaxFixedStepsPerFrame) {
            Time::SetInFixedStep(true);
            if ((scene = Scene::Active())) scene->RunFixedUpdates();
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixed);
            Time::SetInFixedStep(false);
            fixedAccumulator_ -= fixed;
            ++steps;
        }
        // At 0.02 a frame of 0.5 owes 25 steps: 8 run and the rest is forgotten, so it cannot pile
        // up over later frames.
        if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
    } else {
        fixedAccumulator_ = 0;
    }

    if ((scene = Scene::Active())) {
        scene->RunUpdates();
        scene->RunCoroutines();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
    if ((scene = Scene::Active())) {
        scene->RunLateUpdates();
        scene->FlushDestroyed();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
}

void MainLoop::SendApplicationPause(bool paused) {
    if (Scene* scene = Scene::Active()) scene->SendApplicationPause(paused);
    for (auto* s : systems_) s->ApplicationPause(paused);
}

void MainLoop::SendApplicationQuit() {
    if (Scene* scene = Scene::Active()) scene->SendApplicationQuit();
    for (auto* s : systems_) s->ApplicationQuit();
}

}  // namespace lh
