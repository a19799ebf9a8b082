#pragma once
#include "engine/core/math.hpp"

namespace lh {

class GameObject;

// One view of the camera rig. `self` is the camera's object, `target` the followed truck.
// The rig sets each view up once, then activates, resets, steps every frame and deactivates
// the current one; the base versions do nothing.
class CameraMode {
  public:
    virtual ~CameraMode() = default;
    virtual void Initialize(GameObject& /*self*/) {}
    virtual void OnEnable(GameObject& /*self*/, GameObject* /*target*/,
                          const Vector3& /*targetOffset*/) {}
    virtual void Reset(GameObject& /*self*/, GameObject* /*target*/,
                       const Vector3& /*targetOffset*/) {}
    virtual void Update(GameObject& /*self*/, GameObject* /*target*/,
                        const Vector3& /*targetOffset*/, float /*z*/) {}
    virtual void OnDisable(GameObject& /*self*/, GameObject* /*target*/,
                           const Vector3& /*targetOffset*/) {}
};

}  // namespace lh
