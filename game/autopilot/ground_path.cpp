/*
 * Measures and samples a polyline by arc length. The constructor stores the running length at each
 * point, `SegmentAt` turns a length into a segment index, and the other queries interpolate within
 * that segment. Fewer than two points count as empty, which the queries test before they look for
 * a segment.
 */
#include "game/autopilot/ground_path.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lh::autopilot {

// Points (0,0), (3,4), (3,10) give running lengths 0, 5, 11.
GroundPath::GroundPath(std::vector<Vector2> points) : points_(std::move(points)) {
    along_.reserve(points_.size());
    float s = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) s += glm::distance(points_[i - 1], points_[i]);
        along_.push_back(s);
    }
}

// Needs at least two points. With lengths 0, 5, 11, s = 5 gives segment 1; s = -1 is held to
// segment 0 and s = 20 to segment 1, the last.
size_t GroundPath::SegmentAt(float s) const {
    const auto it = std::upper_bound(along_.begin(), along_.end(), s);
    const auto i = static_cast<size_t>(std::max<std::ptrdiff_t>(it - along_.begin(), 1));
    return std::min(i, points_.size() - 1) - 1;
}

float GroundPath::Project(const Vector2& p, float from, float window) const {
    if (empty()) return 0;
    float best = std::numeric_limits<float>::max(), bestS = from;
    // The whole segment holding `from` is searched, so the result can lie a little before `from`.
    for (size_t i = SegmentAt(from); i + 1 < points_.size() && along_[i] <= from + window; ++i) {
        const Vector2 a = points_[i], b = points_[i + 1];
        const Vector2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // A segment of no length has no direction; its start point is used, which avoids dividing
        // by zero.
        float t = len2 > 0 ? glm::dot(p - a, ab) / len2 : 0;
        // The open ends run on straight, so a point past them projects past them.
        if (i > 0 || t > 0) t = std::max(t, 0.0f);
        if (i + 2 < points_.size()) t = std::min(t, 1.0f);
        const Vector2 q = a + ab * t;
        const float d = glm::distance(p, q);
        // On a tie the earlier segment is kept.
        if (d < best) {
            best = d;
            bestS = along_[i] + t * std::sqrt(len2);
        }
    }
    return bestS;
}

Vector2 GroundPath::At(float s) const {
    if (empty()) return points_.empty() ? Vector2(0, 0) : points_[0];
    const size_t i = SegmentAt(s);
    const Vector2 a = points_[i], b = points_[i + 1];
    const float len = along_[i + 1] - along_[i];
    // The factor is not clamped: on the segment from (3,4) at 5 to (3,10) at 11, s = 14 gives 1.5
    // and so (3,13).
    return len > 0 ? a + (b - a) * ((s - along_[i]) / len) : a;
}

float GroundPath::YawAt(float s) const {
    if (empty()) return 0;
    const size_t i = SegmentAt(s);
    return YawAlong(points_[i + 1] - points_[i]);
}

float GroundPath::Across(const Vector2& p, float s) const {
    return glm::dot(p - At(s), RightOf(YawAt(s)));
}

GroundPath StraightPath(const Vector2& from, const Vector2& to, float step) {
    const float length = glm::distance(from, to);
    // Rounded up, so the spacing never exceeds `step`: 2.5 m at step 1 gives 3 pieces and 4
    // points. Equal ends still give two points. `step` must be above zero.
    const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / n));
    return GroundPath(std::move(points));
}

}  // namespace lh::autopilot
