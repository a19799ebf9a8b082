#pragma once
#include <array>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/cab/camera_attach_to.hpp"
#include "game/cab/camera_look_at.hpp"
#include "game/cab/camera_mouse_orbit.hpp"
#include "game/common/links.hpp"

namespace lh {

// The driving camera rig on the main camera: runs one of its three views each frame,
// 0 cab, 1 chase, 2 roadside.
class VehicleCameraController : public Component,
                                public PlayerTruckListener,
                                public ChaseCameraLink {
  public:
    static constexpr int kModeCount = 3;

    int mode = 1;
    Ref<GameObject> target;
    CameraAttachTo attachTo;
    CameraMouseOrbit mouseOrbit;
    CameraLookAt lookAt;
    float z = 0;  // handed to every view's step
    Ref<GameObject> m_transform;
    int m_prevMode = 1;
    std::array<CameraMode*, kModeCount> m_cameraModes{&attachTo, &mouseOrbit, &lookAt};
    Vector3 m_targetOffset{0, 0, 0};

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    void NextCameraMode();
    void SetOrbit(bool on) override { mouseOrbit.orbit = on; }
    // Re-binds the truck after a truck change; in the cab view the cab set-up follows it.
    void SetCamera();
    void OnPlayerTruckChanged() override { SetCamera(); }

    VehicleCameraController() = default;
    // The views point into this rig, so a copy re-points them at its own.
    VehicleCameraController(const VehicleCameraController&) = delete;
    VehicleCameraController& operator=(const VehicleCameraController&) = delete;

  private:
    CameraMode* View(int index) const;
};

}  // namespace lh
