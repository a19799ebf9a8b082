#pragma once
#include <vector>

#include "game/autopilot/ground_pose.hpp"

namespace lh::autopilot {

// A polyline on the ground with its arc length, for following: where a point is along it and
// the point a look-ahead further on.
class GroundPath {
  public:
    GroundPath() = default;
    explicit GroundPath(std::vector<Vector2> points);

    bool empty() const { return points_.size() < 2; }
    float length() const { return along_.empty() ? 0 : along_.back(); }
    const std::vector<Vector2>& points() const { return points_; }

    // Arc length of the closest point, searched from `from` up to `window` further (paths are
    // driven once, and a turning path may pass near itself further on).
    float Project(const Vector2& p, float from = 0, float window = 25) const;
    // The point at arc length s; beyond the ends the path runs on straight.
    Vector2 At(float s) const;
    // The path's heading at arc length s.
    float YawAt(float s) const;
    // Signed distance of p from the path at s: + to the right of its direction.
    float Across(const Vector2& p, float s) const;

  private:
    size_t SegmentAt(float s) const;

    std::vector<Vector2> points_;
    std::vector<float> along_;
};

// A straight path from `from` to `to`, sampled every `step` metres.
GroundPath StraightPath(const Vector2& from, const Vector2& to, float step = 1);

}  // namespace lh::autopilot
