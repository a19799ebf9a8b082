/*
 * Turns the child positions into a table of samples along a smooth curve and answers position,
 * direction and nearest-point queries from it by arc length. Queries first go through EnsureBuilt,
 * which runs BuildTables after a Rebuild or when the number of children has changed. For a
 * parameter, Locate finds the sample interval, CurveAt turns it into a knot value and
 * EvaluatePiece computes the point on the curve. NearestParameter goes the other way, from a point
 * to a fraction of the length. The tables are mutable, so even a const query can rewrite them.
 */
#include "platform/spline/spline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"

namespace lh {

namespace {
// Samples per piece: about one every two units, within these bounds.
constexpr float kSampleSpacing = 2.0f;
constexpr int kMinSamplesPerPiece = 8;
// A 30-unit chord gets 15 samples; a 5-unit chord would need 3 and is raised to 8, a 200-unit
// chord would need 100 and is held at 48.
constexpr int kMaxSamplesPerPiece = 48;
constexpr float kSamePoint = 1e-5f;

// One piece of a centripetal Catmull-Rom curve from p1 (knot t1) to p2 (knot t2).
struct CatmullRom {
    Vector3 p0, p1, p2, p3;
    float t0, t1, t2, t3;

    // Knots accumulate from t0 = 0, so chords of 4, 9 and 4 units give knots 0, 2, 5 and 7. Knot
    // values therefore restart with each piece and cannot be compared between pieces.
    static CatmullRom Make(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        CatmullRom s{a, b, c, d, 0, 0, 0, 0};
        // Knot spacing: the square root of the chord. Zero chords get a small step so the
        // divisions below stay finite.
        auto step = [](const Vector3& x, const Vector3& y) {
            return std::max(std::sqrt(glm::length(y - x)), 1e-4f);
        };
        s.t1 = s.t0 + step(a, b);
        s.t2 = s.t1 + step(b, c);
        s.t3 = s.t2 + step(c, d);
        return s;
    }

    // Repeated linear blends: three between neighbouring points, two over those, one over the last
    // pair. At t1 the result is p1 and at t2 it is p2, so neighbouring pieces meet exactly at the
    // control points.
    Vector3 At(float t) const {
        const Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
        const Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
        const Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
        const Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
        const Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
        return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
    }
};

// A point past an end for the end piece's tangent. A parabola through the last three points
// carries the curvature on, so an arc keeps its radius up to its end; when the spacing is so
// uneven that the parabola would turn back, the straight continuation is used instead.
Vector3 PhantomPoint(const Vector3& end, const Vector3& next, const Vector3* afterNext) {
    const Vector3 straight = end * 2.0f - next;
    if (!afterNext) return straight;
    // For evenly spaced points 0, 1, 2 this gives -1, the same as the straight continuation. For
    // 0, 1, 4 it gives +1, which lies on the curve's own side, so the test below falls back to -1.
    const Vector3 curved = end * 3.0f - next * 3.0f + *afterNext;
    const Vector3 out = curved - end;
    const Vector3 in = next - end;
    const bool behind = glm::dot(out, in) < 0;
    // Squared lengths: the phantom point may lie at most twice as far from the end as the
    // neighbouring point does.
    const bool near = glm::dot(out, out) <= 4 * glm::dot(in, in);
    return behind && near ? curved : straight;
}

// Zero when p is inside the box. It is a lower bound for the distance to anything in the box,
// which is what lets the nearest-point search skip pieces.
float DistanceSquaredToBox(const Vector3& p, const Vector3& lo, const Vector3& hi) {
    const Vector3 q = glm::clamp(p, lo, hi);
    const Vector3 d = p - q;
    return glm::dot(d, d);
}
}  // namespace

float Spline::length() const {
    EnsureBuilt();
    return length_;
}

size_t Spline::controlPointCount() const { return transform().childCount(); }

Transform* Spline::controlPoint(size_t index) const { return transform().GetChild(index); }

// The parameter is the point's share of the total arc length, not index / count. An index out of
// range and a curve without length both give 0.
float Spline::ControlPointParameter(size_t index) const {
    EnsureBuilt();
    if (index >= pointSample_.size() || length_ <= 0) return 0;
    return samples_[pointSample_[index]].distance / length_;
}

// Just marks the tables as stale; the next query pays for the rebuild. Several moved points
// therefore cost one build.
void Spline::Rebuild() { built_ = false; }

void Spline::EnsureBuilt() const {
    // Added or removed children are noticed by their count. A moved or reordered child leaves the
    // count as it was and needs Rebuild.
    if (!built_ || builtChildCount_ != transform().childCount()) BuildTables();
}

void Spline::BuildTables() const {
    built_ = true;
    builtChildCount_ = transform().childCount();
    samples_.clear();
    pieces_.clear();
    pointSample_.assign(builtChildCount_, 0);
    length_ = 0;
    if (builtChildCount_ == 0) return;

    // Distinct consecutive points; repeated ones share the sample of their first copy.
    std::vector<Vector3> points;
    std::vector<size_t> pointIndex(builtChildCount_, 0);
    for (size_t i = 0; i < builtChildCount_; ++i) {
        const Vector3 p = transform().GetChild(i)->localPosition();
        // Compared with the last point kept, not with the previous child. Children A, A, B give
        // points A, B and pointIndex 0, 0, 1; without this a repeated point would form a piece
        // with no length.
        if (points.empty() || glm::length(p - points.back()) > kSamePoint) points.push_back(p);
        pointIndex[i] = points.size() - 1;
    }
    std::vector<size_t> uniqueSample(points.size(), 0);
    if (points.size() == 1) {
        samples_.push_back({points[0], 0, 0, 0});
    } else {
        const size_t m = points.size();
        // The first and last pieces lack an outer neighbour, so one is made up for each end. With
        // two points there is no third to bend towards and the curve is a straight line.
        const Vector3 before = PhantomPoint(points[0], points[1], m >= 3 ? &points[2] : nullptr);
        const Vector3 after =
            PhantomPoint(points[m - 1], points[m - 2], m >= 3 ? &points[m - 3] : nullptr);
        // A piece stores its start but not its end, which is the first sample of the next piece.
        // This keeps shared points from appearing twice; the very last point is added after the
        // loop.
        for (size_t i = 0; i + 1 < m; ++i) {
            const Vector3& a = i == 0 ? before : points[i - 1];
            const Vector3& d = i + 2 < m ? points[i + 2] : after;
            const auto curve = CatmullRom::Make(a, points[i], points[i + 1], d);
            const float chord = glm::length(points[i + 1] - points[i]);
            const int count = std::clamp(static_cast<int>(std::ceil(chord / kSampleSpacing)),
                                         kMinSamplesPerPiece, kMaxSamplesPerPiece);
            uniqueSample[i] = samples_.size();
            // The box starts as the single point points[i], so the min and max passes further down
            // have a valid value to grow from.
            Piece piece{samples_.size(), points[i], points[i], curve.p0, curve.p1, curve.p2,
                        curve.p3,        curve.t0,  curve.t1,  curve.t2, curve.t3};
            for (int j = 0; j < count; ++j) {
                const float u = curve.t1 + (curve.t2 - curve.t1) * static_cast<float>(j) / count;
                samples_.push_back({j == 0 ? points[i] : curve.At(u), 0, u,
                                    static_cast<uint32_t>(pieces_.size())});
            }
            pieces_.push_back(piece);
        }
        uniqueSample[m - 1] = samples_.size();
        samples_.push_back(
            {points[m - 1], 0, pieces_.back().t2, static_cast<uint32_t>(pieces_.size() - 1)});
    }

    // Arc length is the sum of the straight steps between samples, so it comes out slightly short
    // on bends. Locate needs these distances in ascending order.
    for (size_t i = 1; i < samples_.size(); ++i) {
        samples_[i].distance =
            samples_[i - 1].distance + glm::length(samples_[i].position - samples_[i - 1].position);
    }
    length_ = samples_.back().distance;
    for (size_t p = 0; p < pieces_.size(); ++p) {
        // The end sample is included although it belongs to the next piece, because the last
        // segment of this piece reaches it. Leaving it out could make the search skip a piece that
        // holds the answer.
        const size_t end = p + 1 < pieces_.size() ? pieces_[p + 1].first : samples_.size() - 1;
        for (size_t s = pieces_[p].first; s <= end; ++s) {
            pieces_[p].boxMin = glm::min(pieces_[p].boxMin, samples_[s].position);
            pieces_[p].boxMax = glm::max(pieces_[p].boxMax, samples_[s].position);
        }
    }
    for (size_t i = 0; i < builtChildCount_; ++i) pointSample_[i] = uniqueSample[pointIndex[i]];
}

// Finds the last sample at or before s. With distances 0, 2, 5, 9 and s = 6 the index is 2 and the
// fraction 0.25. At s = 9 the index is pulled back from 3 to 2 with fraction 1, so index + 1 stays
// valid.
void Spline::Locate(float s, size_t& index, float& fraction) const {
    index = 0;
    fraction = 0;
    if (samples_.size() < 2) return;
    const auto it = std::upper_bound(samples_.begin(), samples_.end(), s,
                                     [](float v, const Sample& x) { return v < x.distance; });
    size_t i = it == samples_.begin() ? 0 : static_cast<size_t>(it - samples_.begin()) - 1;
    if (i >= samples_.size() - 1) i = samples_.size() - 2;
    const float span = samples_[i + 1].distance - samples_[i].distance;
    index = i;
    fraction = span > 0 ? std::clamp((s - samples_[i].distance) / span, 0.0f, 1.0f) : 0.0f;
}

Vector3 Spline::EvaluatePiece(const Piece& piece, float u) const {
    const CatmullRom c{piece.p0, piece.p1, piece.p2, piece.p3,
                       piece.t0, piece.t1, piece.t2, piece.t3};
    return c.At(u);
}

// Needs at least two samples, which GetPosition and GetTangent check first, since it reads
// samples_[i + 1].
void Spline::CurveAt(float t, uint32_t& piece, float& u) const {
    size_t i;
    float f;
    Locate(std::clamp(t, 0.0f, 1.0f) * length_, i, f);
    const Sample& a = samples_[i];
    const Sample& b = samples_[i + 1];
    piece = a.piece;
    // The next sample may open the next piece: its curve value there is the piece's end.
    const float ub = b.piece == a.piece ? b.u : pieces_[a.piece].t2;
    u = a.u + (ub - a.u) * f;
}

// The table only supplies the knot value; the point is computed on the curve itself, so the result
// does not cut corners between samples. No children gives the local origin, one distinct point
// gives that point.
Vector3 Spline::GetPosition(float t) const {
    EnsureBuilt();
    if (samples_.empty()) return {0, 0, 0};
    if (samples_.size() == 1) return samples_[0].position;
    uint32_t piece;
    float u;
    CurveAt(t, piece, u);
    return EvaluatePiece(pieces_[piece], u);
}

Vector3 Spline::GetTangent(float t) const {
    EnsureBuilt();
    if (samples_.size() < 2) return kForward;
    uint32_t piece;
    float u;
    CurveAt(t, piece, u);
    const Piece& p = pieces_[piece];
    // The direction is a difference over a thousandth of the piece's knot span to either side. At
    // a piece's ends the range is cut to one side, because the formula describes this piece only
    // between t1 and t2.
    const float h = (p.t2 - p.t1) * 1e-3f;
    const float lo = std::max(p.t1, u - h);
    const float hi = std::min(p.t2, u + h);
    const Vector3 d = EvaluatePiece(p, hi) - EvaluatePiece(p, lo);
    const float len = glm::length(d);
    if (len > 1e-9f) return d / len;
    // If the two positions are too close to give a direction, the line between the piece's control
    // points stands in.
    const Vector3 chord = p.p2 - p.p1;
    return glm::length(chord) > 0 ? glm::normalize(chord) : kForward;
}

Vector3 Spline::GetWorldPosition(float t) const {
    return transform().TransformPoint(GetPosition(t));
}

Vector3 Spline::GetWorldTangent(float t) const {
    // The 3x3 part drops the translation, which must not affect a direction. Scale on the
    // transform changes the length, hence the second normalisation.
    const Vector3 d = glm::mat3(transform().localToWorldMatrix()) * GetTangent(t);
    const float len = glm::length(d);
    return len > 0 ? d / len : kForward;
}

Quaternion Spline::GetWorldRotation(float t) const { return LookRotation(GetWorldTangent(t), kUp); }

float Spline::NearestParameter(const Vector3& p) const {
    EnsureBuilt();
    if (samples_.size() < 2 || length_ <= 0) return 0;
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0;
    // Projects p onto each straight segment between samples and interpolates the arc length there.
    // A segment without length uses its start, which avoids dividing by zero.
    auto searchPiece = [&](size_t k) {
        const size_t end = k + 1 < pieces_.size() ? pieces_[k + 1].first : samples_.size() - 1;
        for (size_t i = pieces_[k].first; i < end; ++i) {
            const Vector3& a = samples_[i].position;
            const Vector3 ab = samples_[i + 1].position - a;
            const float abab = glm::dot(ab, ab);
            const float f = abab > 0 ? std::clamp(glm::dot(p - a, ab) / abab, 0.0f, 1.0f) : 0.0f;
            const Vector3 d = p - (a + ab * f);
            const float dd = glm::dot(d, d);
            // Strictly closer only: of equally near points the first along the curve wins.
            if (dd < best || (dd == best && samples_[i].distance < bestDistance)) {
                best = dd;
                bestDistance =
                    samples_[i].distance + f * (samples_[i + 1].distance - samples_[i].distance);
            }
        }
    };
    // Start in the piece whose box is nearest: its answer lets the box test skip almost all
    // other pieces.
    size_t first = 0;
    float firstBox = std::numeric_limits<float>::max();
    for (size_t k = 0; k < pieces_.size(); ++k) {
        const float box = DistanceSquaredToBox(p, pieces_[k].boxMin, pieces_[k].boxMax);
        if (box < firstBox) {
            firstBox = box;
            first = k;
        }
    }
    searchPiece(first);
    for (size_t k = 0; k < pieces_.size(); ++k) {
        // A box exactly as far away as the best hit is still searched, because it may hold an
        // equally near point earlier on the curve.
        if (k == first || DistanceSquaredToBox(p, pieces_[k].boxMin, pieces_[k].boxMax) > best)
            continue;
        searchPiece(k);
    }
    return std::clamp(bestDistance / length_, 0.0f, 1.0f);
}

float Spline::NearestParameterWorld(const Vector3& worldPosition) const {
    return NearestParameter(transform().InverseTransformPoint(worldPosition));
}

// Sets the world rotation of the child. The tables read just local positions, so turning a control
// point does not make them stale.
void Spline::RecomputeOrientation(size_t index) {
    Transform* point = controlPoint(index);
    if (!point) return;
    point->SetRotation(GetWorldRotation(ControlPointParameter(index)));
}

bool Spline::RecomputeOrientation(const Transform& point) {
    for (size_t i = 0; i < controlPointCount(); ++i) {
        if (controlPoint(i) == &point) {
            RecomputeOrientation(i);
            return true;
        }
    }
    return false;
}

}  // namespace lh
