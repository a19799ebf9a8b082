/*
 * Keeps a mesh's box, normals and version number in step with its vertex arrays, and supplies the
 * built-in shapes by name. Meshes() has BuiltInMesh as its loader, which picks a shape builder and
 * gets back a mesh with its bounds already computed.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>

#include "engine/render/procedural_mesh.hpp"

namespace lh {

// The box is closed: a point exactly on a face is inside, and a box with zero extents still
// contains its centre.
bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

void Mesh::RecalculateBounds() {
    // Raised before the early return, so emptying a mesh counts as a change too.
    ++version_;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values from 2 to 4 give
    // centre 3 and extent 1.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left unnormalised; its length is twice the triangle's area, so
        // larger triangles weigh more in the average.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose contributions cancel out, gets straight up
        // instead of a division by zero.
        n = len > 0 ? n / len : Vector3(0, 1, 0);
    }
    ++version_;
}

bool Mesh::IsValid() const {
    if (indices.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != vertices.size()) return false;
    if (!uvs.empty() && uvs.size() != vertices.size()) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [&](uint32_t i) { return i < vertices.size(); });
}

namespace {

std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->normals.assign(4, Vector3(0, 0, -1));  // faces a camera looking along +Z
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // This order makes cross(b - a, c - a) point along -Z, in agreement with the normals above.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->RecalculateBounds();
    return m;
}

}  // namespace

std::shared_ptr<Mesh> BuiltInMesh(std::string_view name) {
    std::shared_ptr<Mesh> m;
    if (name == "Cube")
        m = MakeBox({1, 1, 1});
    else if (name == "Cylinder")
        m = MakeCylinder(0.5f, 2, 24);
    else if (name == "Plane")
        m = MakePlane(10, 10, 10, 10);
    else if (name == "Quad")
        m = MakeQuad();
    else if (name == "Cone")
        m = MakeCone(0.5f, 2, 7);
    else if (name == "Roof")
        m = MakeGableRoof();
    else if (name == "Dome")
        m = MakeDome(kDomeCapDegrees, 10, 32);
    // Replaces the builder's own name, so the "Box" from MakeBox is called "Cube" here.
    if (m) m->name = std::string(name);
    return m;
}

AssetLibrary<Mesh>& Meshes() {
    static AssetLibrary<Mesh> library = [] {
        AssetLibrary<Mesh> lib;
        lib.SetLoader(BuiltInMesh);
        return lib;
    }();
    return library;
}

}  // namespace lh
