/*
 * Runs one camera view at a time on the rig's object, handing it the truck and a shared offset.
 * After OnEnable a change of mode is only a request: LateUpdate compares it with m_prevMode,
 * closes the old view, then opens and resets the new one before stepping it.
 */
#include "game/cab/vehicle_camera_controller.hpp"

#include "engine/core/game_object.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace lh {
namespace {
GameObject* PlayerTruckObject() {
    VehicleController* truck = FindPlayerTruck();
    return truck ? &truck->gameObject() : nullptr;
}
}  // namespace

CameraMode* VehicleCameraController::View(int index) const {
    if (index < 0 || index >= kModeCount) return nullptr;
    return m_cameraModes[static_cast<size_t>(index)];
}

void VehicleCameraController::OnEnable() {
    target = PlayerTruckObject();
    m_transform = &gameObject();
    m_cameraModes = {&attachTo, &mouseOrbit, &lookAt};
    for (CameraMode* view : m_cameraModes) view->Initialize(gameObject());
    if (mode < 0 || mode >= kModeCount) mode = 1;
    CameraMode* view = View(mode);
    view->OnEnable(gameObject(), target.Get(), m_targetOffset);
    view->Reset(gameObject(), target.Get(), m_targetOffset);
    // Records the view just opened before the stored choice replaces mode: with mode 1 and a
    // stored 0, the first LateUpdate closes view 1 and opens view 0.
    m_prevMode = mode;
    const int stored = Prefs::Camera();
    mode = stored >= 0 && stored < kModeCount ? stored : 1;
}

void VehicleCameraController::LateUpdate() {
    if (mode != m_prevMode) {
        if (CameraMode* old = View(m_prevMode))
            old->OnDisable(gameObject(), target.Get(), m_targetOffset);
        if (CameraMode* next = View(mode)) {
            next->OnEnable(gameObject(), target.Get(), m_targetOffset);
            next->Reset(gameObject(), target.Get(), m_targetOffset);
        }
        m_prevMode = mode;
    }
    if (CameraMode* view = View(mode)) view->Update(gameObject(), target.Get(), m_targetOffset, z);
}

void VehicleCameraController::OnDisable() {
    // Goes by m_prevMode, the view actually open, because mode may already name one that
    // LateUpdate has not switched to.
    if (CameraMode* view = View(m_prevMode))
        view->OnDisable(gameObject(), target.Get(), m_targetOffset);
}

void VehicleCameraController::NextCameraMode() {
    if (!isActiveAndEnabled()) return;
    mode += 1;
    if (mode >= kModeCount) mode = 0;
}

void VehicleCameraController::SetCamera() {
    target = PlayerTruckObject();
    // The other views meet the new target at their next Update.
    if (mode == 0) attachTo.OnEnable(gameObject(), target.Get(), Vector3(0, 0, 0));
}

}  // namespace lh
