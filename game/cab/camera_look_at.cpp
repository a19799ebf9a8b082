/*
 * Drives a view that turns and zooms after a target and moves ahead of it once it is far off.
 * Update ends by storing the new distance in dist, so zoom and jump act on the previous frame's
 * distance. OnEnable saves the camera's field of view in m_fov and OnDisable restores it.
 */
#include "game/cab/camera_look_at.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

namespace lh {
namespace {
constexpr float kZoomBand = 130;  // units within which the camera zooms after the truck
constexpr float kJumpDistance = 150;
constexpr float kWaitingFov = 40;
}  // namespace

// Gives 40 degrees at 75 units, 66.25 at 0 and 20.75 at 130.
float CameraLookAt::FieldOfViewAt(float distance) { return (distance - 75) * -0.35f + 40; }

void CameraLookAt::Initialize(GameObject& self) { m_camera = self.GetComponent<Camera>(); }

void CameraLookAt::OnEnable(GameObject& /*self*/, GameObject* /*target*/, const Vector3&) {
    if (Camera* camera = m_camera.Get()) {
        m_fov = camera->fieldOfView;
        camera->fieldOfView = kWaitingFov;
    }
}

void CameraLookAt::OnDisable(GameObject& /*self*/, GameObject* /*target*/, const Vector3&) {
    if (Camera* camera = m_camera.Get()) camera->fieldOfView = m_fov;
}

void CameraLookAt::Update(GameObject& self, GameObject* target, const Vector3& targetOffset,
                          float /*z*/) {
    if (!target) return;
    Transform& camera = self.transform();
    const Vector3 targetPosition = target->transform().position();
    const Vector3 look = targetPosition + targetOffset - camera.position();
    if (glm::length(look) > 0) {
        const float t = std::clamp(damping * Time::deltaTime(), 0.0f, 1.0f);
        camera.SetRotation(glm::slerp(camera.rotation(), LookRotation(look), t));
    }
    // Between 130 and 150 units neither branch runs, so the last zoom holds.
    if (Camera* c = m_camera.Get(); c && dist < kZoomBand) c->fieldOfView = FieldOfViewAt(dist);
    if (dist > kJumpDistance) {
        const float heading = target->transform().eulerAngles().y;
        const float side = static_cast<float>(Random::Range(-15, 15));
        // The half turn puts the -110 offset in front of the target, about 110 units away, so the
        // next frame does not jump again.
        camera.SetPosition(targetPosition + AngleAxis(heading - 180, kUp) * Vector3(side, 5, -110));
        camera.LookAt(targetPosition);
    }
    dist = glm::distance(camera.position(), targetPosition);
}

}  // namespace lh
