#include "engine/physics/internal/registry.hpp"

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/internal/entries.hpp"
#include "engine/physics/rigidbody.hpp"

namespace lh::physics_detail {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
bool Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

void Registry::Add(Collider* c) {
    ++version;
    if (c->entry_) {
        c->entry_->parked = false;
        toggledColliders.push_back(c->entry_);
    } else {
        ++structureVersion;
    }
    AddOnce(colliders, c);
}

void Registry::Park(Collider* c) {
    if (c->entry_) c->entry_->parked = true;
    if (!Erase(colliders, c)) return;
    ++version;
    if (c->entry_) {
        toggledColliders.push_back(c->entry_);
    } else {
        ++structureVersion;
    }
}

void Registry::Remove(Collider* c) {
    if (c->entry_) {
        c->entry_->collider = nullptr;
        c->entry_ = nullptr;
    }
    if (Erase(colliders, c)) {
        ++version;
        ++structureVersion;
    }
}

void Registry::Add(Rigidbody* b) {
    ++version;
    if (b->entry_) {
        b->entry_->parked = false;
        toggledBodies.push_back(b->entry_);
    } else {
        ++structureVersion;
    }
    AddOnce(bodies, b);
}

void Registry::Park(Rigidbody* b) {
    if (b->entry_) b->entry_->parked = true;
    if (!Erase(bodies, b)) return;
    ++version;
    if (b->entry_) {
        toggledBodies.push_back(b->entry_);
    } else {
        ++structureVersion;
    }
}

void Registry::Remove(Rigidbody* b) {
    if (b->entry_) {
        b->entry_->rb = nullptr;
        b->entry_ = nullptr;
    }
    if (Erase(bodies, b)) {
        ++version;
        ++structureVersion;
    }
}

void Registry::Add(ConfigurableJoint* j) {
    AddOnce(joints, j);
    ++version;
    ++structureVersion;
}

void Registry::Remove(ConfigurableJoint* j) {
    if (j->entry_) {
        j->entry_->joint = nullptr;
        j->entry_ = nullptr;
    }
    if (Erase(joints, j)) {
        ++version;
        ++structureVersion;
    }
}

}  // namespace lh::physics_detail
