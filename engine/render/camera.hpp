#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/math.hpp"

namespace lh {

class RenderTexture;
class Cubemap;
class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene. An enabled camera without a target texture draws to the screen every
// frame, in depth order. One with a target texture draws into it every frame while enabled,
// unless renderOnDemand is set: then only when Render() asks (the mirrors and the navigation
// view render at their own rates). The front-end reads `pendingRenders` and clears it.
class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    uint32_t cullingMask = kAllLayers;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    // The part of the screen drawn to, in 0..1 (ignored with a target texture).
    Vector2 viewportMin{0, 0};
    Vector2 viewportSize{1, 1};
    std::shared_ptr<RenderTexture> targetTexture;
    bool renderOnDemand = false;
    bool useFog = true;

    // Asks for one render (counted; the front-end draws them all before the next frame).
    void Render();
    int pendingRenders = 0;
    uint64_t totalRenders = 0;

    // Renders the surroundings seen from the camera's position into the cube map's faces.
    // The camera's pose and clipping are taken now, since code often moves the camera for
    // this render and back at once. False without a cube map.
    bool RenderToCubemap(const std::shared_ptr<Cubemap>& cubemap);
    struct CubemapRender {
        std::shared_ptr<Cubemap> target;
        Vector3 position{0, 0, 0};
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000;
        uint32_t cullingMask = kAllLayers;
    };
    // Drained by the front-end.
    std::vector<CubemapRender> pendingCubemaps;

    // Draw everything with this shader instead, choosing by each material's tag (tag ""
    // replaces all). Null draws normally.
    void SetReplacementShader(const Shader* shader, std::string tag);
    void ResetReplacementShader();
    const Shader* replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    // Raised by the front-end just before and just after it draws this camera.
    Event<Camera&> onPreRender;
    Event<Camera&> onPostRender;

    bool SeesLayer(int layer) const;
    // Width over height of what the camera draws into.
    float aspect() const;
    // Camera space: x right, y up, z forward (left-handed, like the world).
    glm::mat4 worldToCameraMatrix() const;
    // Camera space to clip space with depth in -1..1 (OpenGL's convention).
    glm::mat4 projectionMatrix() const;
    // A world point to screen pixels (z = distance in front of the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // The enabled camera tagged "MainCamera", if any.
    static Camera* main();

  private:
    const Shader* replacementShader_ = nullptr;
    std::string replacementTag_;
};

}  // namespace lh
