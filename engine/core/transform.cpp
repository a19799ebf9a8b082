/*
 * Composes world poses by walking up the parent chain and turns world values written to a
 * transform back into local ones, the only pose that is stored. Pose setters finish with
 * Changed(), which stamps the transform and its parents for pose caches. Re-parenting also moves
 * the transform between children lists or the scene's root list; those lists and parent_ must
 * agree, because the removal code searches them without checking for a miss.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace lh {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Changed();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, the same order as in TransformPoint.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // The recursion undoes the root first and this transform last. With a root at x = 10 and scale
    // 2, world x = 14 becomes (14 - 10) / 2 = 2.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis of zero scale has no inverse; it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    // Undoes rotation only, so scale does not affect the result and its length is kept.
    return glm::inverse(rotation()) * world;
}

void Transform::Rotate(const Vector3& degrees, bool worldSpace) {
    const Quaternion turn = Euler(degrees);
    if (worldSpace) {
        // Multiplying on the left turns about world axes, on the right about the object's own.
        SetRotation(turn * rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * turn);
        Changed();
    }
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so it is a distance in world units.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    SetRotation(LookRotation(target - position(), up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        // A transform counts as its own child here, which is how SetParent also refuses to parent
        // one to itself.
        if (t == &other) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    // Leaves the transform in no list with a null parent_, so the caller must place it again.
    ++hierarchyVersion_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_ = nullptr;
    } else {
        gameObject_->scene().RemoveRoot(gameObject_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("\"" + gameObject_->name + "\" cannot become a child of its own descendant");
        return;
    }
    // Read before detaching, since all three depend on the old parent_.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        gameObject_->scene().AddRoot(gameObject_);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of scale 2
        // becomes a local 3.
        const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
    }
    // The new parents may carry an older stamp than this one: stamp the whole way up.
    changedAt_ = changeEpoch_;
    // Changed() would not do here: its walk stops at once if this transform was already stamped in
    // the current epoch.
    for (Transform* t = this; t; t = t->parent_) t->subtreeChangedAt_ = changeEpoch_;
    // A root is treated as having an active parent.
    gameObject_->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = gameObject_->scene().roots();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), gameObject_) -
                                   roots.begin());
    }
    const auto& list = parent_->children_;
    return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    // Roots have no children list to reorder, so the call leaves them where they are.
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the index counts among the other siblings. With three
    // children, SetAsLastSibling passes 3, which becomes 2, the end of the shortened list.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->children_.size() : 0); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B/" finds the same as "A/B", and an empty path returns
        // this transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* child : t->children_) {
            // The first child of that name wins and there is no backtracking: if only a second "A"
            // holds "B", "A/B" finds nothing.
            if (child->gameObject_->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

}  // namespace lh
