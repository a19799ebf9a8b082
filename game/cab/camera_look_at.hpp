#pragma once
#include "engine/core/ref.hpp"
#include "game/cab/camera_mode.hpp"

namespace lh {

class Camera;

// The roadside view: the camera waits ahead of the truck, turns and zooms after it as it
// passes, and jumps ahead again once the truck is far away.
class CameraLookAt : public CameraMode {
  public:
    float damping = 6;
    Ref<Camera> m_camera;
    float m_fov = 60;
    float dist = 0;  // camera to target at the last frame

    void Initialize(GameObject& self) override;
    void OnEnable(GameObject& self, GameObject* target, const Vector3& targetOffset) override;
    void Update(GameObject& self, GameObject* target, const Vector3& targetOffset,
                float z) override;
    void OnDisable(GameObject& self, GameObject* target, const Vector3& targetOffset) override;

    // The zoom for a distance below the near band: 40 degrees at 75 units, narrower beyond.
    static float FieldOfViewAt(float distance);
};

}  // namespace lh
