#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace lh {

// A route flattened onto the ground (x, z): a polyline with the arc length at each point.
// The pieces of a job's route come as separate curves in no particular order, some drawn
// against the driving direction; Chain puts them end to start.
class RoutePath {
  public:
    RoutePath() = default;
    explicit RoutePath(std::vector<Vector2> points);

    // Joins `pieces` into one path starting with the end of `pieces[0]` nearest `from`: each
    // next piece is the one with an end nearest the path's end so far, turned to start
    // there. `gaps` gets one line per join wider than `maxGap` metres (a route the template
    // cannot drive) and per piece left over. pieceAt() then tells which piece a stretch is.
    static RoutePath Chain(const std::vector<std::vector<Vector2>>& pieces, const Vector2& from,
                           float maxGap, std::vector<std::string>& gaps);

    // The same pieces over moved points (as many, in the same order).
    RoutePath WithPoints(std::vector<Vector2> points) const;

    bool empty() const { return points_.size() < 2; }
    size_t size() const { return points_.size(); }
    const std::vector<Vector2>& points() const { return points_; }
    float length() const { return along_.empty() ? 0 : along_.back(); }
    float along(size_t index) const { return along_[index]; }

    // The point at arc length s (clamped to the path).
    Vector2 At(float s) const;
    // The unit direction of travel at arc length s.
    Vector2 DirectionAt(float s) const;
    // The arc length of the path point nearest `p`, searched from `hint` (an earlier answer)
    // up to `window` metres on, so a path that passes near itself keeps its place.
    float Project(const Vector2& p, float hint, float window) const;
    // The unsigned curvature (1/m) at arc length s, over a chord of `span` metres.
    float CurvatureAt(float s, float span) const;
    // The index (into Chain's `pieces`) of the piece driven at arc length s; 0 when unchained.
    size_t PieceAt(float s) const;

  private:
    size_t SegmentAt(float s) const;
    std::vector<Vector2> points_;
    std::vector<float> along_;
    struct Stretch {
        float from;
        size_t piece;
    };
    std::vector<Stretch> stretches_;  // in driving order
};

// The speed (m/s) the route allows at each of its points: cornering at no more than
// `lateral` m/s^2, braking at `braking` m/s^2 for what comes, capped at `top`, and stopping
// at the end.
struct SpeedPlan {
    float spacing = 5;  // metres between the plan's entries
    float length = 0;   // of the path: the plan stands from there on
    std::vector<float> speeds;
    float At(float s) const;
};
SpeedPlan PlanSpeeds(const RoutePath& path, float top, float lateral, float braking);

// Pure pursuit: the steering, -1 (full left) to 1 (full right), that puts a vehicle at
// `position` heading `heading` (unit, ground plane) on a circle through `target`, for a
// wheelbase and the largest wheel angle (radians). The same sum serves reversing, with
// `target` behind: the wheel turned right swings the tail to the right.
float PursuitSteer(const Vector2& position, const Vector2& heading, const Vector2& target,
                   float wheelbase, float maxWheelAngle);

// Which way the road turns over the next stretch: the signed heading change (radians,
// positive to the right) between s and s + ahead.
float TurnAhead(const RoutePath& path, float s, float ahead);

}  // namespace lh
