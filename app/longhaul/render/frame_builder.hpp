#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/longhaul/render/frame_data.hpp"
#include "app/longhaul/render/map_marks.hpp"

namespace lh {
class Camera;
class GameObject;
class Material;
class Projector;
class Scene;
}  // namespace lh

namespace lh::app {

// Gathers what the active scene shows into a FrameData: one walk over the active objects
// for cameras, lights, mesh renderers and rain, then the scene-wide settings. Material
// properties are read once per material version, not every frame.
class FrameBuilder {
  public:
    // `drawableWidth`: the window's width in pixels, for the render-resolution divisor.
    void Build(Scene& scene, FrameData& out, int drawableWidth, double time);
    // Called once the frame is drawn: counts the renders of the cameras it drew.
    void FinishFrame();

  private:
    struct CachedMaterial {
        uint64_t version = ~0ull;
        MaterialParams params;
    };
    void Walk(GameObject& object, FrameData& out);
    void AddCamera(Camera& camera, FrameData& out);
    static void AddProjector(const Projector& projector, FrameData& out);
    const MaterialParams& ParamsOf(const Material& material);

    std::unordered_map<const Material*, CachedMaterial> materials_;
    MapMarks mapMarks_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> drawnCameras_;
    float rainVolume_ = 0;
};

}  // namespace lh::app
