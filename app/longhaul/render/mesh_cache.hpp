#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "app/longhaul/render/frame_data.hpp"

namespace lh::app {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    glm::vec3 centre{0};  // local bounding sphere, for frustum culling
    float radius = 0;
    uint64_t lastUsedFrame = 0;
};

// GL copies of the engine's meshes, made once per mesh id and redone when its version moves.
// Meshes unused for a while are freed, so destroyed procedural meshes do not pile up.
class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Null for an empty mesh.
    const GpuMesh* Get(const MeshArrays& mesh, uint64_t frame);
    void Collect(uint64_t frame);
    size_t size() const { return meshes_.size(); }

  private:
    void Upload(GpuMesh& gpu, const MeshArrays& mesh);
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::vector<float> staging_;
    std::vector<uint32_t> indexStaging_;
};

}  // namespace lh::app
