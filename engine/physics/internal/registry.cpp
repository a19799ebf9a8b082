/*
 * Keeps the lists of enabled components and records what changed, so the world can tell a cheap
 * switch from a rebuild. A component whose entry_ is set is already known to the world: adding or
 * parking it flips the entry's parked flag, queues the entry and raises version alone. Without an
 * entry, or when a listed component is removed or a joint is added, structureVersion rises too.
 * Remove also cuts the links between entry and component on both sides, so neither points at the
 * other afterwards.
 */
#include "engine/physics/internal/registry.hpp"

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/internal/entries.hpp"
#include "engine/physics/rigidbody.hpp"

namespace lh::physics_detail {

namespace {
// Joints are few and come and go with couplings.
bool EraseJoint(std::vector<ConfigurableJoint*>& list, ConfigurableJoint* j) {
    auto it = std::find(list.begin(), list.end(), j);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

// Colliders and bodies know where they stand in their list: a map section switches a hundred
// of them at once among thousands. The last one fills a gap, so the list keeps no order.
template <class T>
void Registry::AddOnce(std::vector<T*>& list, T* item) {
    // SIZE_MAX marks an item that is in no list, so adding twice leaves one copy.
    if (item->registryIndex_ != SIZE_MAX) return;
    item->registryIndex_ = list.size();
    list.push_back(item);
}

template <class T>
bool Registry::Erase(std::vector<T*>& list, T* item) {
    const size_t i = item->registryIndex_;
    if (i == SIZE_MAX) return false;
    // Erasing B from {A, B, C} puts C at index 1 and leaves {A, C}.
    list[i] = list.back();
    list[i]->registryIndex_ = i;
    list.pop_back();
    // Cleared last: when the item was itself the final element, the gap filling above has just
    // written i back into it.
    item->registryIndex_ = SIZE_MAX;
    return true;
}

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
    // A second Park ends here, so it neither queues the entry again nor moves a counter.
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
        // The entry outlives the component with a null pointer, which readers such as QuerySees
        // test for.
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
    if (std::find(joints.begin(), joints.end(), j) == joints.end()) joints.push_back(j);
    ++version;
    ++structureVersion;
}

void Registry::Remove(ConfigurableJoint* j) {
    if (j->entry_) {
        j->entry_->joint = nullptr;
        j->entry_ = nullptr;
    }
    if (EraseJoint(joints, j)) {
        ++version;
        ++structureVersion;
    }
}

}  // namespace lh::physics_detail
