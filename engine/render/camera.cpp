/*
 * Queues render requests and does the camera's view maths. Rendering calls only raise counters or
 * add a pending entry; nothing is drawn here. World points go through the view matrix, then the
 * projection, then scaling to the pixel size of the target texture or of the screen's viewport,
 * the same size the aspect ratio comes from.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"

namespace lh {

void Camera::Render() {
    ++pendingRenders;
    ++totalRenders;
}

bool Camera::RenderToCubemap(const std::shared_ptr<Cubemap>& cubemap) {
    if (!cubemap) return false;
    // The entry takes position, clip planes and mask as they are at this call, but no rotation.
    // True means queued, not drawn.
    pendingCubemaps.push_back(
        {cubemap, transform().position(), nearClipPlane, farClipPlane, cullingMask});
    ++cubemap->renderCount;
    return true;
}

void Camera::SetReplacementShader(const Shader* shader, std::string tag) {
    replacementShader_ = shader;
    replacementTag_ = std::move(tag);
}

void Camera::ResetReplacementShader() {
    replacementShader_ = nullptr;
    replacementTag_.clear();
}

bool Camera::SeesLayer(int layer) const {
    // The range test comes first because shifting by a negative or too large count is undefined.
    return layer >= 0 && layer < Layers::kCount && ((cullingMask >> layer) & 1u) != 0;
}

float Camera::aspect() const {
    if (targetTexture && targetTexture->height > 0) {
        return static_cast<float>(targetTexture->width) / static_cast<float>(targetTexture->height);
    }
    const float w = static_cast<float>(Screen::width()) * viewportSize.x;
    const float h = static_cast<float>(Screen::height()) * viewportSize.y;
    return h > 0 ? w / h : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position());
    pose *= glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    const float nearPlane = nearClipPlane > 0 ? nearClipPlane : 0.01f;
    // Keeps the depth range non-empty: near 0 and far 0 become 0.01 and 1.01.
    const float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane + 1;
    float fov = glm::clamp(fieldOfView, 0.01f, 179.0f) * kDegToRad;
    const float a = aspect();
    // The field of view is the vertical one on a landscape screen; held upright, a phone keeps
    // it across instead, or the scene a camera frames is cut off at both sides.
    const bool upright = !targetTexture && Screen::height() > Screen::width();
    if (upright && a > 0 && a < 1) {
        // For 60 degrees at aspect 0.5, tan(30) / 0.5 is about 1.155, giving a vertical angle near
        // 98 degrees. The 150 degree cap limits very narrow views.
        fov = std::min(2 * std::atan(std::tan(fov / 2) / a), 150 * kDegToRad);
    }
    return glm::perspectiveLH_NO(fov, a, nearPlane, farPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = projectionMatrix() * view;
    // Here w equals the view depth, so zero means a point in the camera's own plane, which cannot
    // be divided. Points behind have negative z and mirrored x and y, so check z before using
    // them.
    if (clip.w == 0) return {0, 0, view.z};
    const float w = targetTexture ? static_cast<float>(targetTexture->width)
                                  : static_cast<float>(Screen::width()) * viewportSize.x;
    const float h = targetTexture ? static_cast<float>(targetTexture->height)
                                  : static_cast<float>(Screen::height()) * viewportSize.y;
    return {(clip.x / clip.w * 0.5f + 0.5f) * w, (clip.y / clip.w * 0.5f + 0.5f) * h, view.z};
}

Camera* Camera::main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    for (GameObject* go : scene->FindGameObjectsWithTag("MainCamera")) {
        if (auto* cam = go->GetComponent<Camera>(); cam && cam->isActiveAndEnabled()) return cam;
    }
    return nullptr;
}

}  // namespace lh
