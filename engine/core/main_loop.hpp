#pragma once
#include <vector>

namespace lh {

class Scene;

// Something the loop drives besides the scene's components: the physics world, the store's
// end-of-frame commit, the scene manager's pending load.
class LoopSystem {
  public:
    virtual ~LoopSystem() = default;
    // Once per physics step, after the components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // After Update and the timed routines, before LateUpdate.
    virtual void AfterUpdate() {}
    // Last thing of every frame, after deferred destruction.
    virtual void EndOfFrame() {}
    // The app is paused (true) or resumes (false), or quits.
    virtual void ApplicationPause(bool /*paused*/) {}
    virtual void ApplicationQuit() {}
};

// Where a system runs among the others, at every phase below. The order is fixed here, not by
// who was added first: the scene manager's pending load comes after the physics step and its
// callbacks, so that a switch never lands mid-step; the store commits after it, so that what
// a new scene writes on waking is kept in the same frame; audio follows what the frame moved.
enum class SystemSlot { Physics, SceneManager, StoreCommit, Audio };

// One frame of the game, always in this order:
//   1. Time advances by the frame's delta (scaled by the time scale).
//   2. Start runs for every component that became active and enabled since the last frame.
//   3. Physics steps: while at least one fixed step of game time is due (and the fixed step
//      is above 0), FixedUpdate of every component, then each system's FixedStep, which for
//      the physics world means the step itself and then its trigger and collision callbacks.
//      At most kMaxFixedStepsPerFrame steps run per frame; the rest of a long frame is dropped.
//   4. Update of every component.
//   5. Timed routines resume (those whose wait is over).
//   6. Systems' AfterUpdate.
//   7. LateUpdate of every component.
//   8. Objects and components destroyed during the frame go (OnDisable, OnDestroy).
//   9. Systems' EndOfFrame (the store commits the frame's writes here).
// Input for the frame is fed before Step; the front-end draws after it.
class MainLoop {
  public:
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // Systems of one slot run in the order they were added.
    void AddSystem(SystemSlot slot, LoopSystem* system);
    void RemoveSystem(LoopSystem* system);

    // Runs one frame on the active scene with the given real seconds.
    void Step(float unscaledDelta);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

  private:
    std::vector<LoopSystem*> systems_;  // in slot order
    std::vector<SystemSlot> slots_;     // the slot of each of systems_
    double fixedAccumulator_ = 0;
};

}  // namespace lh
