#pragma once
#include <vector>

#include "engine/core/math.hpp"

namespace lh {

// A pose on the ground: where (x, z) and which way (unit).
struct GroundPose {
    Vector2 at;
    Vector2 heading;
};

// A smooth forward path from one pose to another: a cubic Bezier whose handles reach `handle`
// metres along each heading, sampled every `step` metres or so.
std::vector<Vector2> Bend(const GroundPose& from, const GroundPose& to, float handle,
                          float step = 1.0f);
// A straight line from `from` for `metres` along `direction`.
std::vector<Vector2> Straight(const Vector2& from, const Vector2& direction, float metres,
                              float step = 1.0f);
// The tightest bend along a polyline: its smallest turning radius (metres), measured over
// chords of about `span` metres.
float TightestRadius(const std::vector<Vector2>& points, float span = 4.0f);

// An axis-aligned box in a local frame: the keep-out of a parked trailer or a yard's bounds.
struct GroundBox {
    Vector2 centre;
    Vector2 axis;      // unit, the box's length direction
    Vector2 halfSize;  // across, along
    bool Contains(const Vector2& p, float margin = 0) const;
};
// Whether any point of the path comes within `margin` of the box.
bool Touches(const std::vector<Vector2>& points, const GroundBox& box, float margin);

}  // namespace lh
