#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/collider.hpp"

namespace lh {

// A triangle mesh in the object's local space, for roads and terrain. It is always static
// (on a Rigidbody it is left out with an error line, as concave bodies are not simulated).
// Triangles are index triples into `vertices`; a bad index drops the mesh with an error line.
class MeshCollider : public Collider {
  public:
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

  private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace lh
