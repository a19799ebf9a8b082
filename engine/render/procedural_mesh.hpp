#pragma once
#include <memory>
#include <vector>

#include "engine/render/mesh.hpp"

namespace lh {

// A box of the given size around the origin, 24 vertices with face normals.
std::shared_ptr<Mesh> MakeBox(const Vector3& size);
// A cylinder along Y, centred on the origin, with caps; at least 3 segments.
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 16);
// A flat grid in the XZ plane facing up, centred on the origin; at least 1 cell each way.
std::shared_ptr<Mesh> MakePlane(float width, float depth, int cellsX = 1, int cellsZ = 1);
// A flat strip along a path (road markings, the route line): at each point the strip spans
// `width` across the path's direction, in the plane given by `up`. The uv's v runs along the
// path in world units (so a texture repeats per unit). Fewer than two distinct points give
// an empty mesh.
std::shared_ptr<Mesh> MakeRibbon(const std::vector<Vector3>& path, float width,
                                 const Vector3& up = Vector3(0, 1, 0));

// A cone along Y centred on the origin, tip up, flat-shaded facets: the low-poly crown of a
// tree. At least 3 segments.
std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments = 7);
// A gable roof filling the unit cube around the origin: the ridge runs along Z at the top.
std::shared_ptr<Mesh> MakeGableRoof();
// The cap of the unit sphere around the origin down to `capDegrees` from the top (a hill:
// scaled evenly, a sphere collider of the same radius matches it). uvs are the plan view.
std::shared_ptr<Mesh> MakeDome(float capDegrees, int rings, int segments);

}  // namespace lh
