#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/coroutine.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

// Identifies one timed routine of a component, for StopCoroutine.
struct CoroutineId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CoroutineId&) const = default;
};

// A behaviour on a game object. The scene calls the lifecycle in this order:
// Awake once on creation (or on the object's first activation), OnEnable whenever it becomes
// active and enabled, Start once before its first Update, then every frame FixedUpdate (per
// physics step), Update and LateUpdate; OnDisable when it stops being active and enabled;
// OnDestroy once at the end of the frame in which it was destroyed.
class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    // Destroy was called on it (it goes at the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine and runs it at once up to its first wait. Refused (empty id, an error
    // line) while the component is not active and enabled.
    CoroutineId StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();
    bool HasCoroutines() const { return !routines_.empty(); }
    // False once the type was seen not to handle OnTriggerStay: the physics stops telling it.
    bool mayHearTriggerStay() const { return !(idlePhases_ & kIdleTriggerStay); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults tell the scene that this type has nothing to do in the phase, so that it
    // stops calling it there.
    virtual void Update() { idlePhases_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) { idlePhases_ |= kIdleTriggerStay; }
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Scene;

    struct Routine {
        Coroutine::Handle root;
        CoroutineId id;
        bool stopped = false;
    };

    static constexpr uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4,
                             kIdleTriggerStay = 8;
    static constexpr uint8_t kCalledPhases = kIdleFixedUpdate | kIdleUpdate | kIdleLateUpdate;

    void TickCoroutines();
    void PurgeStoppedRoutines();
    // Brings activeAndEnabled up to date, running Awake, OnEnable or OnDisable as due.
    void RefreshState();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool destroyRequested_ = false;
    bool awaitingStart_ = false;  // in the scene's list of components to start
    bool holdsRoutines_ = false;  // in the scene's list of components with routines
    uint8_t idlePhases_ = 0;      // kIdle* bits of phases this type does not override
    uint8_t listedPhases_ = 0;    // kIdle* bits of the scene's phase lists that hold it
    int routineDepth_ = 0;  // > 0 while one of our routines runs: stopped ones wait to be freed
    size_t sceneIndex_ = 0;
    uint32_t nextRoutineId_ = 1;
    std::vector<Routine> routines_;
};

}  // namespace lh
