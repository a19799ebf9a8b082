#pragma once
// Frustum and layer tests the scene renderer's passes share.
#include <algorithm>
#include <array>
#include <glm/glm.hpp>

#include "app/longhaul/render/mesh_cache.hpp"
#include "engine/core/layers.hpp"

namespace lh::app {

using Planes = std::array<glm::vec4, 6>;

// The six planes of a view-projection's frustum, facing in.
inline Planes FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    Planes planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

inline bool SphereInside(const Planes& planes, const glm::vec3& centre, float radius) {
    for (const auto& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

struct Frustum {
    Planes planes;
    explicit Frustum(const glm::mat4& m) : planes(FrustumPlanes(m)) {}
    bool Sees(const glm::vec3& centre, float radius) const {
        return SphereInside(planes, centre, radius);
    }
};

inline bool Visible(int cullingMask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer) & 1u;
}

// Far things smaller than this many pixels across their radius are left out: they would only
// flicker in and out between the pixels, and the scenery has thousands of them.
inline constexpr float kMinPixelRadius = 1.0f;

// Whether a sphere `depth` metres ahead (along the view) covers less than kMinPixelRadius,
// for a perspective camera that maps one metre at one metre's depth to `pixelsPerMetre`. A
// sphere around the eye or behind it is always seen.
inline bool TooSmallToSee(float radius, float depth, float pixelsPerMetre) {
    if (depth <= radius || pixelsPerMetre <= 0) return false;
    return radius / depth * pixelsPerMetre < kMinPixelRadius;
}

// Small scenery (lamps and boards on the Props layer, trees) is left out beyond the quality
// level's distance (0: no limit), measured to the near side of its sphere: far off it is a
// few pixels of a draw each, and a cheap level cannot afford thousands of them.
inline bool BeyondSceneryDistance(int layer, const glm::vec3& eye, const glm::vec3& centre,
                                  float radius, float sceneryDistance) {
    if (sceneryDistance <= 0 || (layer != Layers::kProps && layer != Layers::kTree)) return false;
    const float reach = sceneryDistance + radius;
    const glm::vec3 d = centre - eye;
    return glm::dot(d, d) > reach * reach;
}

// World bounding sphere of a mesh under a model matrix.
inline void WorldSphere(const GpuMesh& mesh, const glm::mat4& model, glm::vec3& centre,
                        float& radius) {
    centre = glm::vec3(model * glm::vec4(mesh.centre, 1));
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    radius = mesh.radius * scale;
}

}  // namespace lh::app
