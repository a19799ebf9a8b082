#pragma once
#include <cstdint>

#include "engine/core/ref.hpp"
#include "engine/input/input.hpp"
#include "game/cab/camera_mode.hpp"

namespace lh {

class Camera;
class TouchButton;

// The cab view: the camera sits at the driver's eye point and looks round by dragging; while
// it is active the scene is set up as an interior shot (own exterior culled, cab dashboard,
// quieter brakes, stiffer cab suspension), and all of it is undone on leaving.
class CameraAttachTo : public CameraMode {
  public:
    Ref<GameObject> attachTarget;  // the truck's "CameraPos/1"
    bool isEditor = false;
    Touch t;
    Ref<TouchButton> orbitArea;  // "UI/OrBitArea"
    float m_orbitX = 0;          // degrees, -7 .. 15
    float m_orbitY = 0;          // degrees, -2 .. 10
    float mx = 0;                // the right mirror camera's authored local x, taken once
    Ref<GameObject> mirror;      // "Chassis/Head/Interior/Mirror/Sag"
    uint32_t lm = 0;             // the camera's culling mask at set-up

    void Initialize(GameObject& self) override;
    void OnEnable(GameObject& self, GameObject* target, const Vector3& targetOffset) override;
    void Update(GameObject& self, GameObject* target, const Vector3& targetOffset,
                float z) override;
    void OnDisable(GameObject& self, GameObject* target, const Vector3& targetOffset) override;

  private:
    void ReadInput();
    Ref<GameObject> truck_;  // the truck the cab set-up was applied to
};

}  // namespace lh
