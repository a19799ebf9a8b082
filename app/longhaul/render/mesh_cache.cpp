/*
 * Copies mesh arrays into GL buffers with interleaved vertices and keeps the copies by mesh id.
 * Get uploads a mesh when its id is new or its version differs, and stamps it with the frame
 * number. Collect frees copies whose stamp has grown old. Uploads, collection and destruction all
 * need the GL context to be current.
 */
#include "app/longhaul/render/mesh_cache.hpp"

#include <algorithm>

namespace lh::app {
namespace {
constexpr uint64_t kKeepUnusedFrames = 600;
constexpr int kFloatsPerVertex = 8;  // position, normal, uv

void Free(GpuMesh& gpu) {
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    gpu = {};
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [id, gpu] : meshes_) Free(gpu);
}

// The returned pointer stays good until Collect frees the entry, as growing the map does not move
// its nodes. A mesh left without a whole triangle gives null too, but its entry is kept, so it is
// not uploaded again for the same version.
const GpuMesh* MeshCache::Get(const MeshArrays& mesh, uint64_t frame) {
    if (mesh.positions.empty()) return nullptr;
    auto [it, fresh] = meshes_.try_emplace(mesh.id);
    GpuMesh& gpu = it->second;
    if (fresh || gpu.version != mesh.version) Upload(gpu, mesh);
    gpu.lastUsedFrame = frame;
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

void MeshCache::Collect(uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last used in frame 100 goes at frame 701. The subtraction is unsigned, so `frame`
        // must not run behind a stamp, or the difference wraps to a huge number and the mesh is
        // freed.
        if (frame - it->second.lastUsedFrame > kKeepUnusedFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(GpuMesh& gpu, const MeshArrays& mesh) {
    const size_t vertexCount = mesh.positions.size();
    indexStaging_.clear();
    // Without indices, three positions in a row make a triangle and leftovers are ignored: 7
    // positions give indices 0 to 5.
    if (mesh.indices.empty()) {
        for (uint32_t i = 0; i + 2 < vertexCount; i += 3) {
            indexStaging_.insert(indexStaging_.end(), {i, i + 1, i + 2});
        }
    } else {
        for (uint32_t index : mesh.indices) {
            if (index < vertexCount) indexStaging_.push_back(index);  // a bad index is dropped
        }
        // Cuts a trailing part of a triangle: 8 indices become 6.
        indexStaging_.resize(indexStaging_.size() / 3 * 3);
    }
    // Meshes without normals get face normals summed per vertex.
    std::vector<glm::vec3> madeNormals;
    std::span<const glm::vec3> normals = mesh.normals;
    // A normal count that does not match the positions is treated like no normals, so the loop
    // below can read normals[i] for every vertex.
    if (normals.size() != vertexCount) {
        madeNormals.assign(vertexCount, glm::vec3(0));
        for (size_t i = 0; i + 2 < indexStaging_.size(); i += 3) {
            const glm::vec3& a = mesh.positions[indexStaging_[i]];
            // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
            // large faces weigh more in a shared vertex's normal.
            const glm::vec3 n = glm::cross(mesh.positions[indexStaging_[i + 1]] - a,
                                           mesh.positions[indexStaging_[i + 2]] - a);
            for (int k = 0; k < 3; ++k) madeNormals[indexStaging_[i + k]] += n;
        }
        for (auto& n : madeNormals) {
            const float len = glm::length(n);
            // A vertex in no triangle, or whose face normals cancel out, points up instead of
            // becoming NaN.
            n = len > 0 ? n / len : glm::vec3(0, 1, 0);
        }
        normals = madeNormals;
    }
    staging_.resize(vertexCount * kFloatsPerVertex);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < vertexCount; ++i) {
        float* v = &staging_[i * kFloatsPerVertex];
        const glm::vec3& p = mesh.positions[i];
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = normals[i].x, v[4] = normals[i].y, v[5] = normals[i].z;
        v[6] = uv.x, v[7] = uv.y;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The sphere round the bounding box: its radius is half the diagonal, so it holds all the
    // vertices but may be larger than needed.
    gpu.centre = (lo + hi) * 0.5f;
    gpu.radius = glm::length(hi - lo) * 0.5f;

    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)),
                 staging_.data(), GL_STATIC_DRAW);
    // The index buffer's binding is stored in the vertex array, so it is bound while that array
    // is, and the array is released before anything else binds an index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexStaging_.size() * sizeof(uint32_t)),
                 indexStaging_.data(), GL_STATIC_DRAW);
    // 8 floats make a stride of 32 bytes, with the normal at byte 12 and the uv at byte 24.
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indexStaging_.size());
    gpu.version = mesh.version;
    // The ground's meshes are large and uploaded once: their staging is not kept around.
    constexpr size_t kKeepStagingFloats = 64 * 1024;
    if (staging_.capacity() > kKeepStagingFloats) {
        staging_ = {};
        indexStaging_ = {};
    }
}

}  // namespace lh::app
