/*
 * Owns the objects of a scene, drives their components through the frame's phases, and frees what
 * was destroyed. components_ has one slot per component, in the order they were attached or
 * adopted, and a component's sceneIndex_ is its slot; the phase lists are sorted by it. Those
 * lists are a cache of flags kept on the components: once phaseListsStale_ is set, the next phase
 * rebuilds them. Destroy requests are queued until FlushDestroyed, which also closes the null
 * slots left behind. Code that frees or moves a component must null its slot and mark the lists
 * stale.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

namespace lh {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // From here on destroy requests are ignored, as everything goes in the loop below. That loop
    // relies on each root leaving roots_ when it is destroyed.
    tearingDown_ = true;
    while (!roots_.empty()) DestroyNow(roots_.back());
    if (active_ == this) active_ = nullptr;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        // Set directly, with no handlers to run, since the new object has no components yet.
        go->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(go);
    }
    return go;
}

void Scene::OnComponentAttached(Component* c) {
    c->sceneIndex_ = components_.size();
    components_.push_back(c);
    // It joins the phase lists once active and enabled; until its type is seen doing
    // nothing in a phase, it is called there.
    if (batchDepth_ > 0) {
        // Held through a Ref, so a component destroyed before the batch ends is skipped.
        pendingAwake_.emplace_back(c);
    } else {
        c->RefreshState();
    }
}

void Scene::EndBatch() {
    // Batches nest; only closing the outermost one refreshes the waiting components.
    if (--batchDepth_ > 0) return;
    // Components may create more during Awake; those run at once since no batch is open.
    std::vector<Ref<Component>> pending;
    // Taken out first, so a batch opened by a handler fills a fresh list and not the one being
    // walked.
    pending.swap(pendingAwake_);
    for (auto& ref : pending) {
        if (Component* c = ref.Get()) c->RefreshState();
    }
}

namespace {
// Follows the path one name at a time; an empty path gives the starting object itself. At each
// level the first active child with the name is taken, without trying a later namesake.
// "DashBoard//Fuel" splits into DashBoard, an empty part that is skipped, and Fuel.
GameObject* FindUnder(GameObject* from, std::string_view path) {
    GameObject* current = from;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        GameObject* next = nullptr;
        for (Transform* child : current->transform().children()) {
            if (child->gameObject().name == part && child->gameObject().activeInHierarchy()) {
                next = &child->gameObject();
                break;
            }
        }
        current = next;
    }
    return current;
}

// Visits active objects, parent first, and stops as soon as fn returns true. An inactive object
// hides everything below it.
template <class Fn>
bool VisitActive(GameObject* go, Fn&& fn) {
    if (!go->activeInHierarchy()) return false;
    if (fn(go)) return true;
    for (Transform* child : go->transform().children()) {
        if (VisitActive(&child->gameObject(), fn)) return true;
    }
    return false;
}
}  // namespace

GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots_) {
        if (root->name != rootName || !root->activeInHierarchy()) continue;
        // Unlike the levels below, a root whose branch lacks the path gives way to the next root
        // of the same name.
        if (GameObject* found = FindUnder(root, rest)) return found;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        if (VisitActive(root, [&](GameObject* go) {
                if (go->tag != tag) return false;
                found = go;
                return true;
            })) {
            break;
        }
    }
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* root : roots_) {
        VisitActive(root, [&](GameObject* go) {
            if (go->tag == tag) out.push_back(go);
            return false;
        });
    }
    return out;
}

template <class Fn>
void Scene::ForEachRunning(Fn&& fn) {
    // Components added during the walk wait for the next frame.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // A slot is null once its component was destroyed or adopted by another scene, until the
        // gaps are closed.
        if (c && c->activeAndEnabled_ && c->started_) fn(c);
    }
}

void Scene::RebuildPhaseLists() {
    phaseListsStale_ = false;
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    toStart_.clear();
    routineHolders_.clear();
    // Walking the slots in order leaves every list sorted by sceneIndex_.
    for (Component* c : components_) {
        if (!c) continue;
        c->listedPhases_ = 0;
        if (c->activeAndEnabled_) {
            const uint8_t called = Component::kCalledPhases & ~c->idlePhases_;
            c->listedPhases_ = called;
            if (called & Component::kIdleFixedUpdate) fixedUpdaters_.push_back(c);
            if (called & Component::kIdleUpdate) updaters_.push_back(c);
            if (called & Component::kIdleLateUpdate) lateUpdaters_.push_back(c);
        }
        if (c->awaitingStart_) toStart_.push_back(c);
        if (c->holdsRoutines_) routineHolders_.push_back(c);
    }
    routineOrderStale_ = false;
}

void Scene::AwaitStart(Component* c) {
    // The flag keeps a component from being queued twice, and a started one does not start again.
    if (c->awaitingStart_ || c->started_) return;
    c->awaitingStart_ = true;
    if (phaseListsStale_) return;  // the rebuild takes it from its flag
    toStart_.push_back(c);
}

void Scene::JoinPhaseLists(Component* c) {
    // A stale list is rebuilt from the flags before it is walked.
    if (phaseListsStale_) return;
    // The phases it takes part in but is not yet listed for, so a repeated call adds nothing.
    const uint8_t missing = Component::kCalledPhases & ~c->idlePhases_ & ~c->listedPhases_;
    if (!missing) return;
    auto join = [this, c](std::vector<Component*>& list) {
        const auto at = std::lower_bound(
            list.begin(), list.end(), c->sceneIndex_,
            [](const Component* other, size_t index) { return other->sceneIndex_ < index; });
        const size_t place = static_cast<size_t>(at - list.begin());
        list.insert(at, c);
        if (walking_ != &list || place >= walkEnd_) return;  // beyond the walk: next frame
        // With the walk at 3 and its end at 5, inserting at 1 gives end 6 and position 4, still
        // the same component, so none is called twice. Inserting at 4 moves only the end, and the
        // newcomer is reached in this walk.
        ++walkEnd_;
        if (place <= walkAt_) ++walkAt_;  // behind the walk: the current one moved up
    };
    if (missing & Component::kIdleFixedUpdate) join(fixedUpdaters_);
    if (missing & Component::kIdleUpdate) join(updaters_);
    if (missing & Component::kIdleLateUpdate) join(lateUpdaters_);
    c->listedPhases_ |= missing;
}

void Scene::HoldRoutines(Component* c) {
    if (c->holdsRoutines_) return;
    c->holdsRoutines_ = true;
    // After a destroy the list may still hold the freed component until it is rebuilt, and
    // the rebuild takes this one from its flag.
    if (phaseListsStale_) return;
    // A look at the last entry is enough, as the list is either sorted or already flagged. Sorting
    // is left to RunCoroutines, because this may be called during its walk.
    if (!routineHolders_.empty() && routineHolders_.back()->sceneIndex_ > c->sceneIndex_)
        routineOrderStale_ = true;
    routineHolders_.push_back(c);
}

void Scene::RunStarts() {
    if (phaseListsStale_) RebuildPhaseLists();
    // In creation order; those that Start enables or creates start in this frame as well.
    while (!toStart_.empty()) {
        // starting_ is empty here, so the swap leaves toStart_ free to collect what the handlers
        // add for the next pass.
        starting_.swap(toStart_);
        std::sort(starting_.begin(), starting_.end(), [](const Component* a, const Component* b) {
            return a->sceneIndex_ < b->sceneIndex_;
        });
        for (Component* c : starting_) {
            c->awaitingStart_ = false;
            // A component disabled since it was queued is dropped with its flag cleared, so
            // AwaitStart can queue it again.
            if (c->activeAndEnabled_ && !c->started_ && !c->destroying_) {
                // Set before the call, so that AwaitStart from inside Start does not queue it
                // again.
                c->started_ = true;
                c->Start();
            }
        }
        starting_.clear();
    }
}

template <class Call>
void Scene::RunPhase(std::vector<Component*>& list, uint8_t idleBit, Call&& call) {
    if (phaseListsStale_) RebuildPhaseLists();
    // Components added during the walk wait for the next frame. Nothing is freed during a
    // walk: destruction waits for the end of the frame.
    walking_ = &list;
    // JoinPhaseLists moves walkEnd_ and walkAt_ when a handler makes a component join this list,
    // so both are members and not locals.
    walkEnd_ = list.size();
    bool leaving = false;
    for (walkAt_ = 0; walkAt_ < walkEnd_; ++walkAt_) {
        Component* c = list[walkAt_];
        if (!c->activeAndEnabled_) {
            // Nothing is erased during the walk, since that would shift the positions.
            leaving = true;
            continue;
        }
        // It keeps its place in the list and is called once RunStarts has started it.
        if (!c->started_) continue;
        call(c);
        leaving |= (c->idlePhases_ & idleBit) != 0;
    }
    walking_ = nullptr;
    if (leaving && !phaseListsStale_) {
        std::erase_if(list, [idleBit](Component* c) {
            // Tested again, because a later handler may have enabled a component that the walk
            // skipped.
            if (c->activeAndEnabled_ && !(c->idlePhases_ & idleBit)) return false;
            // Lets JoinPhaseLists insert the component again when it comes back.
            c->listedPhases_ &= static_cast<uint8_t>(~idleBit);
            return true;
        });
    }
}

void Scene::RunFixedUpdates() {
    RunPhase(fixedUpdaters_, Component::kIdleFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdates() {
    RunPhase(updaters_, Component::kIdleUpdate, [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdates() {
    RunPhase(lateUpdaters_, Component::kIdleLateUpdate, [](Component* c) { c->LateUpdate(); });
}

void Scene::RunCoroutines() {
    if (phaseListsStale_) RebuildPhaseLists();
    if (routineOrderStale_) {
        std::sort(
            routineHolders_.begin(), routineHolders_.end(),
            [](const Component* a, const Component* b) { return a->sceneIndex_ < b->sceneIndex_; });
        routineOrderStale_ = false;
    }
    // Holders added by a running routine lie beyond this count and wait for the next frame.
    const size_t count = routineHolders_.size();
    bool finished = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = routineHolders_[i];
        if (c->routines_.empty()) {
            finished = true;
        } else if (c->activeAndEnabled_) {
            c->TickCoroutines();
        }
    }
    if (finished && !phaseListsStale_) {
        std::erase_if(routineHolders_, [](Component* c) {
            if (!c->routines_.empty()) return false;
            // Otherwise HoldRoutines would take it for listed and not add it back.
            c->holdsRoutines_ = false;
            return true;
        });
    }
}

void Scene::SendApplicationPause(bool paused) {
    ForEachRunning([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
    ForEachRunning([](Component* c) { c->OnApplicationQuit(); });
}

void Scene::RequestDestroy(GameObject* object) {
    if (tearingDown_) return;
    object->destroyRequested_ = true;
    // A second request, or one for an object already freed with its parent, finds its handle empty
    // at the flush.
    destroyObjects_.emplace_back(object);
}

void Scene::RequestDestroy(Component* component) {
    if (tearingDown_) return;
    component->destroyRequested_ = true;
    destroyComponents_.emplace_back(component);
}

void Scene::FlushDestroyed() {
    // OnDestroy handlers may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        // Handlers may queue more while this list is walked; those requests land in the fresh one.
        components.swap(destroyComponents_);
        for (auto& ref : components) {
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects_);
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) DestroyNow(go);
        }
    }
    if (!componentsDestroyed_) return;
    componentsDestroyed_ = false;
    phaseListsStale_ = true;
    // Close the gaps destroyed components left in the update list.
    size_t out = 0;
    // Slots A, null, B, null, C become A, B, C with indices 0, 1, 2. out never passes i, so no
    // unread slot is overwritten.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]) {
            c->sceneIndex_ = out;
            components_[out++] = c;
        }
    }
    components_.resize(out);
}

// Runs the handlers while handles to the component still resolve, then marks it dead and frees it
// last. Its slot is nulled and not erased, so the other components' sceneIndex_ stays valid until
// FlushDestroyed closes the gaps.
void Scene::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    if (c->activeAndEnabled_) {
        c->activeAndEnabled_ = false;
        c->StopAllCoroutines();
        c->OnDisable();
    }
    // A component that never woke hears no OnDestroy.
    if (c->awoken_) c->OnDestroy();
    c->destroying_ = true;
    c->MarkDead();
    components_[c->sceneIndex_] = nullptr;
    componentsDestroyed_ = true;
    phaseListsStale_ = true;
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);  // frees the component
}

namespace {
// Lists each parent before its children.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform().children()) CollectSubtree(&child->gameObject(), out);
}
}  // namespace

// Destroys the object and its subtree in passes: OnDisable, OnDestroy, the dead marks, and only
// then the freeing. Handlers can therefore still resolve handles into the subtree.
void Scene::DestroyNow(GameObject* object) {
    if (object->destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Every behaviour hears OnDisable before any hears OnDestroy.
    for (GameObject* go : subtree) {
        // The size is read on every turn, since a handler may add components.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->activeAndEnabled_) {
                c->activeAndEnabled_ = false;
                c->StopAllCoroutines();
                c->OnDisable();
            }
        }
    }
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_ && !c->destroying_) c->OnDestroy();
        }
    }
    for (GameObject* go : subtree) {
        go->destroying_ = true;
        // The whole subtree is marked before any of it is freed, so no handle leads to an object
        // that is half gone.
        go->MarkDead();
        for (auto& c : go->components_) {
            c->destroying_ = true;
            c->MarkDead();
            components_[c->sceneIndex_] = nullptr;
            componentsDestroyed_ = true;
            phaseListsStale_ = true;
        }
    }
    // This comes after the handlers, so they still see the object in its place in the tree. Only
    // the top is detached, as the parents of the others go too.
    object->transform_.DetachFromParent();
    for (GameObject* go : subtree) {
        // Swap-remove from the owner list; order there does not matter.
        const size_t index = go->sceneIndex_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
        // With 5 objects and index 1, the last one moves from 4 to 1 and its sceneIndex_ follows.
        // When the object is itself the last, the pop is enough.
        if (index != objects_.size() - 1) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->sceneIndex_ = index;
        }
        objects_.pop_back();
        // The children have their own entries in subtree; this object is freed when doomed goes
        // out of scope.
        doomed->transform_.children_.clear();
    }
}

void Scene::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    // The erase keeps the order of the others, in which Find and the tag searches visit them.
    if (it != roots_.end()) roots_.erase(it);
}

// Moves a root and its subtree from another scene into this one without running any handler. The
// objects stay at their addresses, so pointers and handles to them still hold. An object that has
// a parent is left alone.
void Scene::Adopt(Scene& from, GameObject* root) {
    if (&from == this || root->transform().parent()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    from.RemoveRoot(root);
    for (GameObject* go : subtree) {
        const size_t index = go->sceneIndex_;
        std::unique_ptr<GameObject> moved = std::move(from.objects_[index]);
        if (index != from.objects_.size() - 1) {
            from.objects_[index] = std::move(from.objects_.back());
            from.objects_[index]->sceneIndex_ = index;
        }
        from.objects_.pop_back();
        moved->scene_ = this;
        moved->sceneIndex_ = objects_.size();
        objects_.push_back(std::move(moved));
        for (auto& c : go->components_) {
            from.components_[c->sceneIndex_] = nullptr;
            // Appended in subtree order, so adopted components come after those already in this
            // scene.
            c->sceneIndex_ = components_.size();
            components_.push_back(c.get());
        }
    }
    roots_.push_back(root);
    from.componentsDestroyed_ = true;  // gaps to close
    from.phaseListsStale_ = true;
    // The rebuild reads awaitingStart_ and holdsRoutines_, so pending starts and running routines
    // carry over.
    phaseListsStale_ = true;
}

}  // namespace lh
