#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"

namespace lh {

// Owns every object of one loaded scene and runs their lifecycle. One scene is active at a
// time; the static finders look there.
class Scene {
  public:
    explicit Scene(std::string name = "Untitled");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    static Scene* Active() { return active_; }
    static void SetActive(Scene* scene) { active_ = scene; }

    // A new active object under `parent` (a root when null).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // While a batch is open, new components wait for Awake and OnEnable until the outermost
    // batch closes, so that a loaded scene or prefab is wired up before anything runs.
    class LifecycleBatch {
      public:
        explicit LifecycleBatch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }
        ~LifecycleBatch() { scene_.EndBatch(); }
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;

      private:
        Scene& scene_;
    };

    const std::vector<GameObject*>& roots() const { return roots_; }
    // By slash path from a root; only active objects, like GameObject::Find.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    size_t objectCount() const { return objects_.size(); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* root : roots_) {
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* root : roots_) {
            for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }

    // Frame phases, called by the main loop in its order.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunCoroutines();
    void RunLateUpdates();
    void FlushDestroyed();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Moves a root (with its subtree) from another scene into this one, as a scene change
    // does with objects that survive it.
    void Adopt(Scene& from, GameObject* root);

  private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    void EndBatch();
    void OnComponentAttached(Component* c);
    void AwakeAndEnable(Component* c);
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void AddRoot(GameObject* object) { roots_.push_back(object); }
    void RemoveRoot(GameObject* object);
    template <class Fn>
    void ForEachRunning(Fn&& fn);
    template <class Call>
    void RunPhase(std::vector<Component*>& list, uint8_t idleBit, Call&& call);
    void AwaitStart(Component* c);
    // A component that became active and enabled goes back into the lists of the phases its
    // type does something in, at its place in creation order.
    void JoinPhaseLists(Component* c);
    void HoldRoutines(Component* c);
    void RebuildPhaseLists();

    static inline Scene* active_ = nullptr;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // Every component in creation order; destroyed ones leave a null until the next flush.
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pendingAwake_;  // a batch may span frames: held weakly
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    // Per phase, the active and enabled components whose type does something in it, in
    // creation order: a frame calls only those, not the thousands on hidden objects. Those
    // found idle or switched off leave after a walk; rebuilt from components_ after
    // destruction or adoption.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    // The phase list being walked and where: a component joining it during the walk is
    // called in that walk when its place is still ahead.
    const std::vector<Component*>* walking_ = nullptr;
    size_t walkAt_ = 0, walkEnd_ = 0;
    std::vector<Component*> toStart_, starting_;  // became active and enabled, not started
    std::vector<Component*> routineHolders_;
    bool phaseListsStale_ = false;
    bool routineOrderStale_ = false;
    bool componentsDestroyed_ = false;  // components_ has gaps to close
    int batchDepth_ = 0;
    bool tearingDown_ = false;
};

}  // namespace lh
