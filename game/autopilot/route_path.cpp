/*
 * Holds a route as a polyline with the running length to each point, so that a place on it is one
 * number, the distance along. Chain joins loose pieces into such a route and notes where each
 * begins; the lookups find a segment by binary search on the running lengths, then interpolate or
 * project there. PlanSpeeds samples the curvature of a route into a table of speeds, which
 * SpeedPlan::At reads back. PursuitSteer needs no route, just a pose and a target point.
 */
#include "game/autopilot/route_path.hpp"

#include <algorithm>
#include <cmath>

namespace lh {
namespace {

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

std::vector<Vector2> Reversed(std::vector<Vector2> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

}  // namespace

RoutePath::RoutePath(std::vector<Vector2> points) : points_(std::move(points)) {
    // Repeated points would give segments without a direction.
    points_.erase(
        std::unique(points_.begin(), points_.end(),
                    [](const Vector2& a, const Vector2& b) { return glm::distance(a, b) < 1e-3f; }),
        points_.end());
    // Sized after the repeats are gone: along_ must match points_ one to one and never decrease,
    // as SegmentAt searches it.
    along_.resize(points_.size());
    float s = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) s += glm::distance(points_[i - 1], points_[i]);
        along_[i] = s;
    }
}

// Joins greedily: piece 0 comes first, turned so that it starts at the end nearer `from`, then
// whichever unused piece has an end closest to the route's current end, reversed if need be.
RoutePath RoutePath::Chain(const std::vector<std::vector<Vector2>>& pieces, const Vector2& from,
                           float maxGap, std::vector<std::string>& gaps) {
    std::vector<Vector2> joined;
    std::vector<std::pair<size_t, size_t>> starts;  // piece, index of its first point
    std::vector<bool> used(pieces.size(), false);
    // Empty pieces count as used, so front() and back() are not called on them and they are not
    // reported.
    for (size_t i = 0; i < pieces.size(); ++i) used[i] = pieces[i].empty();
    auto append = [&](size_t index, const std::vector<Vector2>& piece) {
        starts.emplace_back(index, joined.size());
        joined.insert(joined.end(), piece.begin(), piece.end());
    };
    if (pieces.empty() || pieces[0].empty()) return RoutePath{};
    const auto& first = pieces[0];
    append(0, glm::distance(first.front(), from) <= glm::distance(first.back(), from)
                  ? first
                  : Reversed(first));
    used[0] = true;
    for (;;) {
        const Vector2 end = joined.back();
        size_t best = pieces.size();
        bool flip = false;
        float bestGap = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (used[i]) continue;
            const float head = glm::distance(pieces[i].front(), end);
            const float tail = glm::distance(pieces[i].back(), end);
            const float gap = std::min(head, tail);
            // best == pieces.size() means none found yet; on equal gaps the lower index wins.
            if (best == pieces.size() || gap < bestGap) {
                best = i;
                bestGap = gap;
                // If a piece's first point is 30 m away and its last 2 m, the gap is 2 and the
                // piece is joined reversed.
                flip = tail < head;
            }
        }
        if (best == pieces.size()) break;
        if (bestGap > maxGap) {
            gaps.push_back("a gap of " + std::to_string(static_cast<int>(bestGap)) +
                           " m before piece " + std::to_string(best));
            // The piece stays unused, so the loop below reports it as well, along with the others
            // left over.
            break;
        }
        used[best] = true;
        append(best, flip ? Reversed(pieces[best]) : pieces[best]);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!used[i]) gaps.push_back("piece " + std::to_string(i) + " is not on the way");
    }
    std::vector<Vector2> firsts;
    // Copied out before `joined` is moved from.
    for (const auto& [piece, index] : starts) firsts.push_back(joined[index]);
    RoutePath path(std::move(joined));
    float hint = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        // The constructor may have dropped points, so indexes into `joined` no longer hold and the
        // starts are found by projection. The hint keeps the search from going back over earlier
        // pieces.
        hint = i == 0 ? 0 : path.Project(firsts[i], hint, 1e9f);
        path.stretches_.push_back({hint, starts[i].first});
    }
    return path;
}

RoutePath RoutePath::WithPoints(std::vector<Vector2> points) const {
    // The new points must pair up one to one with the old; otherwise an unchanged copy comes back.
    if (points.size() != points_.size()) return *this;
    RoutePath moved;
    moved.points_ = std::move(points);
    moved.along_.resize(moved.points_.size());
    float s = 0;
    for (size_t i = 0; i < moved.points_.size(); ++i) {
        if (i > 0) s += glm::distance(moved.points_[i - 1], moved.points_[i]);
        moved.along_[i] = s;
    }
    // The pieces start at the same points, so at the same share of the way.
    for (const Stretch& stretch : stretches_) {
        // A piece starting at 50 m of 200 has a share of 0.25, so on a moved path of 220 m it
        // starts at 55 m.
        const float share = length() > 0 ? stretch.from / length() : 0;
        moved.stretches_.push_back({share * moved.length(), stretch.piece});
    }
    return moved;
}

size_t RoutePath::PieceAt(float s) const {
    size_t piece = 0;
    for (const Stretch& stretch : stretches_) {
        // Relies on stretches_ being in order along the route. A place exactly on a start belongs
        // to the piece starting there.
        if (stretch.from > s) break;
        piece = stretch.piece;
    }
    return piece;
}

size_t RoutePath::SegmentAt(float s) const {
    // Needs at least two points, which the callers check. With lengths 0, 10, 25, s = 10 finds
    // point 2 and gives segment 1; s = 25 finds the end and is held to segment 1 too.
    const auto it = std::upper_bound(along_.begin(), along_.end(), s);
    const size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(it - along_.begin(), 1));
    return std::min(i, points_.size() - 1) - 1;
}

Vector2 RoutePath::At(float s) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_[0];
    s = std::clamp(s, 0.0f, length());
    const size_t i = SegmentAt(s);
    const float span = along_[i + 1] - along_[i];
    const float t = span > 0 ? (s - along_[i]) / span : 0;
    return points_[i] + (points_[i + 1] - points_[i]) * t;
}

Vector2 RoutePath::DirectionAt(float s) const {
    // A path too short to have a direction answers +z.
    if (points_.size() < 2) return {0, 1};
    const size_t i = SegmentAt(std::clamp(s, 0.0f, length()));
    return glm::normalize(points_[i + 1] - points_[i]);
}

float RoutePath::Project(const Vector2& p, float hint, float window) const {
    if (points_.size() < 2) return 0;
    float best = hint, bestDistance = -1;
    for (size_t i = SegmentAt(std::max(hint, 0.0f)); i + 1 < points_.size(); ++i) {
        // Searching only from the hint's segment to `window` past it keeps the result from jumping
        // to another part of a route that passes close to itself.
        if (along_[i] > hint + window) break;
        const Vector2 a = points_[i], ab = points_[i + 1] - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const float d = glm::distance(a + ab * t, p);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = along_[i] + t * (along_[i + 1] - along_[i]);
        }
    }
    return best;
}

float RoutePath::CurvatureAt(float s, float span) const {
    // Menger curvature of three points half a span apart: 4 * area / product of sides.
    const Vector2 a = At(s - span / 2), b = At(s), c = At(s + span / 2);
    const float ab = glm::distance(a, b), bc = glm::distance(b, c), ca = glm::distance(c, a);
    const float product = ab * bc * ca;
    // Cross is twice the area, hence the 2. At either end of the path At clamps two of the points
    // together, the product is 0 and the curvature reads 0.
    return product > 1e-4f ? 2 * std::abs(Cross(b - a, c - a)) / product : 0;
}

float TurnAhead(const RoutePath& path, float s, float ahead) {
    const Vector2 now = path.DirectionAt(s), then = path.DirectionAt(s + ahead);
    // Positive to the right: from north (z) to east (x) is a right turn seen from above.
    return std::atan2(-Cross(now, then), glm::dot(now, then));
}

float SpeedPlan::At(float s) const {
    // Past the end the wanted speed is 0, while a place before the start is read as the start.
    if (speeds.empty() || s >= length) return 0;
    const float index = std::max(s, 0.0f) / spacing;
    const size_t i = std::min(static_cast<size_t>(index), speeds.size() - 1);
    const size_t j = std::min(i + 1, speeds.size() - 1);
    const float t = std::clamp(index - static_cast<float>(i), 0.0f, 1.0f);
    return speeds[i] + (speeds[j] - speeds[i]) * t;
}

SpeedPlan PlanSpeeds(const RoutePath& path, float top, float lateral, float braking) {
    SpeedPlan plan;
    plan.length = path.length();
    // The extra two cover sample 0 and one beyond the end: 9.5 m at a spacing of 2 gives 6
    // samples, the last at 10 m.
    const size_t count = static_cast<size_t>(path.length() / plan.spacing) + 2;
    plan.speeds.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const float kappa = path.CurvatureAt(static_cast<float>(i) * plan.spacing, 20);
        // From v² * kappa = lateral: a 50 m radius (0.02) with 1.5 m/s² allows sqrt(75), about 8.7
        // m/s.
        plan.speeds[i] = kappa > 1e-5f ? std::min(top, std::sqrt(lateral / kappa)) : top;
    }
    // Standing at the end, and beyond it.
    for (size_t i = 0; i < count; ++i) {
        if (static_cast<float>(i) * plan.spacing >= path.length() - 1e-3f) plan.speeds[i] = 0;
    }
    // Backwards: no entry faster than what braking from it reaches at the next.
    for (size_t i = count - 1; i-- > 0;) {
        const float reachable =
            std::sqrt(plan.speeds[i + 1] * plan.speeds[i + 1] + 2 * braking * plan.spacing);
        plan.speeds[i] = std::min(plan.speeds[i], reachable);
    }
    return plan;
}

float PursuitSteer(const Vector2& position, const Vector2& heading, const Vector2& target,
                   float wheelbase, float maxWheelAngle) {
    const Vector2 to = target - position;
    const float distanceSquared = glm::dot(to, to);
    if (distanceSquared < 1e-4f) return 0;
    const Vector2 right{heading.y, -heading.x};
    const float curvature = 2 * glm::dot(to, right) / distanceSquared;
    const float wheel = std::atan(curvature * wheelbase);
    // The result is a share of full lock, -1 to 1 with + to the right, not an angle. A target 10 m
    // ahead and 1 m right has curvature 2 / 101; with a 3.6 m wheelbase and 0.6 rad of lock that
    // gives about 0.12.
    return std::clamp(wheel / maxWheelAngle, -1.0f, 1.0f);
}

}  // namespace lh
