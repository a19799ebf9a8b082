/*
 * Builds indexed triangle meshes from a few dimensions. Positions, normals and uvs are appended in
 * step, because one index addresses all three. Index() is read before a part is appended, and that
 * part's triangles are offset by it. Where faces meet at a hard edge the position is repeated with
 * another normal. The cone and the roof are assembled from separate triangles by AddFacet, and
 * each builder finishes with RecalculateBounds.
 */
#include "engine/render/procedural_mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace lh {
namespace {

constexpr float kTwoPi = 6.283185307179586f;

uint32_t Index(const Mesh& m) { return static_cast<uint32_t>(m.vertices.size()); }

}  // namespace

std::shared_ptr<Mesh> MakeBox(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    // Only the magnitude counts: a single negative component would mirror the box and turn its
    // faces inside out.
    const Vector3 half = glm::abs(size) * 0.5f;
    // Each face: its normal n and two axes u, v with cross(u, v) = n.
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Face& f : faces) {
        const uint32_t base = Index(*m);
        for (const auto& c : corners) {
            // The sum is a corner of the cube from -1 to 1, scaled per axis. For size (2, 4, 6),
            // the first corner of the +X face is (1, -1, -1) times (1, 2, 3), which is (1, -2,
            // -3).
            m->vertices.push_back((f.n + f.u * c[0] + f.v * c[1]) * half);
            m->normals.push_back(f.n);
            m->uvs.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
        }
        // The corners run from u towards v, so both triangles have a cross product along n.
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    segments = std::max(segments, 3);
    radius = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    // Side: a ring of vertex pairs, the seam doubled so the uvs wrap.
    const uint32_t side = Index(*m);
    // One pair more than there are segments: the last repeats the first position but carries u = 1
    // instead of 0. 24 segments give 50 side vertices.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(t * kTwoPi), s = std::sin(t * kTwoPi);
        m->vertices.push_back({radius * c, -h, radius * s});
        m->vertices.push_back({radius * c, h, radius * s});
        m->normals.insert(m->normals.end(), 2, Vector3(c, 0, s));
        m->uvs.push_back({t, 0});
        m->uvs.push_back({t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom and top vertices alternate, so segment 1 uses bottoms 2 and 4 and tops 3 and 5,
        // counted from side.
        const uint32_t b0 = side + static_cast<uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2,
                       t1 = b0 + 3;
        m->indices.insert(m->indices.end(), {b0, t0, t1, b0, t1, b1});
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? -h : h;
        const Vector3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
        // The caps get rim vertices of their own because their normals point along Y, while those
        // of the side point outwards.
        const uint32_t center = Index(*m);
        m->vertices.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(segments) * kTwoPi;
            m->vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
            m->normals.push_back(n);
            m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t p0 = center + 1 + static_cast<uint32_t>(i);
            // The modulo closes the ring: with 24 segments the last triangle joins rim vertex 23
            // to 0. No doubled seam is needed, as these uvs follow the angle around the disc and
            // meet again.
            const uint32_t p1 = center + 1 + static_cast<uint32_t>((i + 1) % segments);
            // Going from +X towards +Z, centre, p0, p1 faces down, which suits the bottom cap; the
            // top one needs the reverse.
            if (cap == 0)
                m->indices.insert(m->indices.end(), {center, p0, p1});
            else
                m->indices.insert(m->indices.end(), {center, p1, p0});
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MakePlane(float width, float depth, int cellsX, int cellsZ) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    // At least one cell each way also keeps the divisions below away from zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    for (int j = 0; j <= cellsZ; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cellsX);
            const float v = static_cast<float>(j) / static_cast<float>(cellsZ);
            m->vertices.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    }
    // Vertices lie in rows of cellsX + 1, so with 10 cells across, at(0, 1) is 11.
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cellsX + 1) + i); };
    for (int j = 0; j < cellsZ; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            const uint32_t v00 = at(i, j), v10 = at(i + 1, j), v01 = at(i, j + 1),
                           v11 = at(i + 1, j + 1);
            // Each triangle goes along Z before X, because cross(Z, X) is +Y, the side the normals
            // face.
            m->indices.insert(m->indices.end(), {v00, v01, v11, v00, v11, v10});
        }
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MakeRibbon(const std::vector<Vector3>& path, float width, const Vector3& up) {
    auto m = std::make_shared<Mesh>();
    m->name = "Ribbon";
    std::vector<Vector3> points;
    points.reserve(path.size());
    for (const auto& p : path) {
        // A point within 1e-5 of the last one kept is dropped, so repeated points make no
        // zero-length segments.
        if (points.empty() || glm::length(p - points.back()) > 1e-5f) points.push_back(p);
    }
    if (points.size() < 2) {
        m->RecalculateBounds();
        return m;
    }
    const float lenUp = glm::length(up);
    const Vector3 n = lenUp > 0 ? up / lenUp : Vector3(0, 1, 0);
    const float half = std::abs(width) * 0.5f;
    float along = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // Distance is summed over the kept points: segments of 3 and 4 units give v = 0, 3 and 7.
        if (i > 0) along += glm::length(points[i] - points[i - 1]);
        // An inner point takes its direction from the chord between its neighbours, so the strip's
        // edge turns halfway at a bend. The two end points have only their single segment to go
        // by.
        const Vector3 ahead = points[std::min(i + 1, points.size() - 1)];
        const Vector3 behind = points[i == 0 ? 0 : i - 1];
        Vector3 dir = glm::normalize(ahead - behind);
        // With up +Y and a path along +Z the side is +X, so u = 0 lies on the -X edge.
        Vector3 side = glm::cross(n, dir);
        // The cross product vanishes when the path runs along up. For a path along +Y the
        // substitute gives a side along Z.
        if (glm::length(side) < 1e-6f) side = glm::cross(Vector3(1, 0, 0), dir);  // path along up
        side = glm::normalize(side);
        m->vertices.push_back(points[i] - side * half);
        m->vertices.push_back(points[i] + side * half);
        m->normals.insert(m->normals.end(), 2, n);
        m->uvs.push_back({0, along});
        m->uvs.push_back({1, along});
    }
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
        const uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Running along the path before crossing it makes the triangles face n. Each point has two
        // vertices, hence the 2 * i.
        m->indices.insert(m->indices.end(), {l0, l1, r1, l0, r1, r0});
    }
    m->RecalculateBounds();
    return m;
}

}  // namespace lh

namespace lh {
namespace {

// One flat-shaded triangle, wound to face `outward`.
void AddFacet(Mesh& m, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, Vector2 ua,
              Vector2 ub, Vector2 uc) {
    Vector3 n = glm::cross(b - a, c - a);
    // Callers may pass the corners in either order. Swapping two of them reverses the winding, and
    // their uvs move along so that the texture stays attached to the same points.
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    const float len = glm::length(n);
    // A triangle without area has no normal of its own and takes outward as given, without
    // normalising it.
    n = len > 0 ? n / len : outward;
    const uint32_t base = Index(m);
    // No vertex is shared with a neighbour, which is what keeps the shading flat.
    m.vertices.insert(m.vertices.end(), {a, b, c});
    m.normals.insert(m.normals.end(), 3, n);
    m.uvs.insert(m.uvs.end(), {ua, ub, uc});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cone";
    segments = std::max(segments, 3);
    radius = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    const Vector3 tip(0, h, 0), centre(0, -h, 0);
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        // Reaches 1 on the last facet, so u does not jump back to 0 there; separate facets need no
        // seam handling.
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 a(radius * std::cos(t0 * kTwoPi), -h, radius * std::sin(t0 * kTwoPi));
        const Vector3 b(radius * std::cos(t1 * kTwoPi), -h, radius * std::sin(t1 * kTwoPi));
        // The middle of the base edge, used without its y, only tells AddFacet which way is out;
        // the sloped normal is computed from the corners. Seven segments make 14 triangles and 42
        // vertices.
        const Vector3 out = (a + b) * 0.5f;
        AddFacet(*m, a, b, tip, Vector3(out.x, 0, out.z), {t0, 0}, {t1, 0}, {(t0 + t1) / 2, 1});
        AddFacet(*m, a, b, centre, {0, -1, 0}, {t0, 0}, {t1, 0}, {0.5f, 0.5f});
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MakeGableRoof() {
    auto m = std::make_shared<Mesh>();
    m->name = "Roof";
    const float x = 0.5f, y = 0.5f, z = 0.5f;
    const Vector3 ridgeFront(0, y, z), ridgeBack(0, y, -z);
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 eaveFront(side * x, -y, z), eaveBack(side * x, -y, -z);
        // Only a hint for the facing. The normal AddFacet computes for the +X slope is (2, 1, 0) /
        // sqrt(5), on the same side as this vector.
        const Vector3 out(side, 1, 0);
        // The slopes: v runs up the slope, u along the ridge.
        AddFacet(*m, eaveBack, eaveFront, ridgeFront, out, {0, 0}, {1, 0}, {1, 1});
        AddFacet(*m, eaveBack, ridgeFront, ridgeBack, out, {0, 0}, {1, 1}, {0, 1});
        // The gable ends.
        AddFacet(*m, Vector3(-x, -y, side * z), Vector3(x, -y, side * z), Vector3(0, y, side * z),
                 {0, 0, side}, {0, 0}, {1, 0}, {0.5f, 1});
    }
    // Two triangles close the underside, making 8 in all with the four slope and two gable ones
    // from the loop.
    AddFacet(*m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {0, -1, 0}, {0, 0}, {1, 0}, {1, 1});
    AddFacet(*m, {-x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0}, {0, 0}, {1, 1}, {0, 1});
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> MakeDome(float capDegrees, int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Dome";
    rings = std::max(rings, 1);
    segments = std::max(segments, 3);
    // Converted to radians after clamping. The lower limit of 1 degree keeps rim above zero, since
    // the uvs divide by it. A cap of 12 degrees gives a rim radius of about 0.208.
    const float cap = std::clamp(capDegrees, 1.0f, 90.0f) * kTwoPi / 360.0f;
    const float rim = std::sin(cap);
    // Rings from the top down; the uvs are the plan view, so a ground texture lies flat on it.
    for (int r = 0; r <= rings; ++r) {
        // Ring 0 has a polar angle of 0, so all its segments + 1 vertices coincide at the pole,
        // (0, 1, 0).
        const float polar = cap * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float t = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 p(std::sin(polar) * std::cos(t), std::cos(polar),
                            std::sin(polar) * std::sin(t));
            m->vertices.push_back(p);
            // On a unit sphere around the origin the position is also the unit normal.
            m->normals.push_back(p);
            // Dividing by rim stretches the cap over the whole texture: x = -rim, 0 and rim give u
            // = 0, 0.5 and 1.
            m->uvs.push_back({(p.x / rim + 1) * 0.5f, (p.z / rim + 1) * 0.5f});
        }
    }
    const auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
            // Outward is away from the sphere's centre, which is the origin.
            // The first ring's second triangle would have two corners on the pole.
            const int count = r == 0 ? 1 : 2;
            const std::array<std::array<uint32_t, 3>, 2> tris{{{a, d, c}, {a, b, d}}};
            for (int t = 0; t < count; ++t) {
                const auto [i, j, k] = tris[static_cast<size_t>(t)];
                const Vector3 n =
                    glm::cross(m->vertices[j] - m->vertices[i], m->vertices[k] - m->vertices[i]);
                // The sum of the corners points from the origin through the triangle's middle. A
                // negative dot product means the triangle faces inwards, and swapping its last two
                // indices turns it round.
                if (glm::dot(n, m->vertices[i] + m->vertices[j] + m->vertices[k]) >= 0) {
                    m->indices.insert(m->indices.end(), {i, j, k});
                } else {
                    m->indices.insert(m->indices.end(), {i, k, j});
                }
            }
        }
    }
    m->RecalculateBounds();
    return m;
}

}  // namespace lh
