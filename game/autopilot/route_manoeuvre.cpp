/*
 * Builds sampled curves and straights and measures them for tightness and for contact with boxes.
 * Bend and Straight return plain point lists, which TightestRadius and Touches take as they are.
 */
#include "game/autopilot/route_manoeuvre.hpp"

#include <algorithm>
#include <cmath>

#include "game/autopilot/route_path.hpp"

namespace lh {

std::vector<Vector2> Bend(const GroundPose& from, const GroundPose& to, float handle, float step) {
    const Vector2 p0 = from.at, p1 = from.at + from.heading * handle;
    const Vector2 p2 = to.at - to.heading * handle, p3 = to.at;
    const float rough = glm::distance(p0, p1) + glm::distance(p1, p2) + glm::distance(p2, p3);
    // The control polygon is at least as long as the curve, so it gives a cheap count: 30 m at a
    // step of 1 makes 30 intervals and 31 points.
    const int n = std::max(2, static_cast<int>(rough / std::max(step, 0.1f)));
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                      p3 * (t * t * t));
    }
    return out;
}

std::vector<Vector2> Straight(const Vector2& from, const Vector2& direction, float metres,
                              float step) {
    const int n = std::max(1, static_cast<int>(metres / std::max(step, 0.1f)));
    std::vector<Vector2> out;
    for (int i = 0; i <= n; ++i) {
        out.push_back(from + direction * (metres * static_cast<float>(i) / static_cast<float>(n)));
    }
    return out;
}

float TightestRadius(const std::vector<Vector2>& points, float span) {
    float tightest = 1e9f;
    if (points.size() < 3) return tightest;
    // Evenly spaced first: a Bezier bunches its samples where it bends.
    const RoutePath path(points);
    const float half = span / 2;
    // A path shorter than `span` is not measured and returns 1e9, as a straight one does.
    for (float s = half; s + half <= path.length(); s += 0.5f) {
        const Vector2 a = path.At(s - half), b = path.At(s), c = path.At(s + half);
        // Doubling back is a cusp, however straight its three points line up.
        if (glm::dot(b - a, c - b) <= 0) return 0;
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(cross) < 1e-6f) continue;
        const float product = glm::distance(a, b) * glm::distance(b, c) * glm::distance(c, a);
        // The circle through three points has radius abc / (4 * area), and `cross` is twice the
        // area. For (0,0), (2,1), (4,0) that is 20 / (2 * 4) = 2.5 m.
        tightest = std::min(tightest, product / (2 * std::abs(cross)));
    }
    return tightest;
}

bool GroundBox::Contains(const Vector2& p, float margin) const {
    const Vector2 d = p - centre;
    // The axis turned a quarter to the right, matching halfSize.x as the across half.
    const Vector2 across{axis.y, -axis.x};
    return std::abs(glm::dot(d, across)) <= halfSize.x + margin &&
           std::abs(glm::dot(d, axis)) <= halfSize.y + margin;
}

bool Touches(const std::vector<Vector2>& points, const GroundBox& box, float margin) {
    // Tests the points and not the lines between them, so their spacing should be small beside the
    // box.
    return std::any_of(points.begin(), points.end(),
                       [&](const Vector2& p) { return box.Contains(p, margin); });
}

}  // namespace lh
