#pragma once
#include <memory>

#include "engine/core/game_object.hpp"

namespace lh {

class ComponentRegistry;
class Prefab;

// Copies an object with its children and the registered fields of its components. The copy
// is named after the original + "(Clone)"; its children keep their names. References inside
// the copied tree point to the copy, references outside it keep their target. Awake and
// OnEnable of the copy run once the whole copy is wired.
//
// The copy goes into the parent's scene, or the active scene without a parent, keeping the
// original's local position, rotation and scale under the new parent.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// As above, then placed at a world position and rotation.
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// A loaded prefab; an empty one gives an error line and no copy.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// The general form: into a given scene, with a given registry, optionally placed at a world
// pose before Awake runs.
GameObject* CloneTree(const GameObject& original, Scene& scene, Transform* parent,
                      const ComponentRegistry& registry, const Pose* worldPose = nullptr);

}  // namespace lh
