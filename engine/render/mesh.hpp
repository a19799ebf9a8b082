#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/core/math.hpp"

namespace lh {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const;
};

// Triangles: three indices per triangle into the vertex arrays, wound so that
// cross(b - a, c - a) points out of the front face. normals and uvs are per vertex when
// present.
class Mesh {
  public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Face normals averaged per vertex.
    void RecalculateNormals();
    size_t triangleCount() const { return indices.size() / 3; }
    // Bumped by RecalculateBounds (call it after editing), so the renderer re-uploads.
    uint64_t version() const { return version_; }
    // Every index in range, arrays of matching length: what the renderer needs to draw.
    bool IsValid() const;

  private:
    Bounds bounds_;
    uint64_t version_ = 0;
};

// Built-in meshes ("Cube", "Cylinder", "Plane", "Quad", "Cone", "Roof", "Dome") and any added
// by name. "Dome" is the top of the unit sphere down to kDomeCapDegrees from the pole.
inline constexpr float kDomeCapDegrees = 12.0f;
AssetLibrary<Mesh>& Meshes();
// A new built-in mesh by name; null for another name.
std::shared_ptr<Mesh> BuiltInMesh(std::string_view name);

}  // namespace lh
