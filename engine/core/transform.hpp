#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace lh {

class GameObject;

// Where an object is: local position, rotation and scale under its parent. World values are
// composed from the parents on every read, so they are never stale.
class Transform {
  public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        localRotation_ = Euler(degrees);
        Changed();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    // The world scale, ignoring any shear from rotated parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 up() const { return rotation() * kUp; }
    Vector3 right() const { return rotation() * kRight; }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    // Turns by Euler angles in degrees, about the object's own axes (or the world's).
    void Rotate(const Vector3& degrees, bool worldSpace = false);
    void Translate(const Vector3& delta, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = kUp);

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

    // A descendant by slash path of names ("Chassis/Lights/Brake"), inactive ones included.
    Transform* Find(std::string_view path) const;

    // Counts changes of parent anywhere, so that caches of parent chains can tell they are
    // still good without walking them.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

    // Change stamps, for caches of world poses: a change of local pose, scale or parent is
    // stamped with the current epoch on the transform and, as "something below changed", on
    // each parent up to its root. A cache begins an epoch when it reads; at its next read a
    // stamp at least that epoch means a change since, and an unchanged root clears a whole
    // tree at once.
    static uint64_t BeginChangeEpoch() { return ++changeEpoch_; }
    uint64_t changedAt() const { return changedAt_; }
    uint64_t subtreeChangedAt() const { return subtreeChangedAt_; }
    // Whether neither this transform nor a parent changed since `epoch` began.
    bool UnchangedSince(uint64_t epoch) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changedAt_ >= epoch) return false;
        return true;
    }

  private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void Changed() {
        changedAt_ = changeEpoch_;
        // A parent already stamped in this epoch has its own parents stamped too.
        for (Transform* t = this; t && t->subtreeChangedAt_ != changeEpoch_; t = t->parent_)
            t->subtreeChangedAt_ = changeEpoch_;
    }

    static inline uint64_t hierarchyVersion_ = 0;
    static inline uint64_t changeEpoch_ = 1;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Identity();
    Vector3 localScale_{1, 1, 1};
    uint64_t changedAt_ = 0;
    uint64_t subtreeChangedAt_ = 0;
};

}  // namespace lh
