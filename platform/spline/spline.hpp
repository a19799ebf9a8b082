#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace lh {

// A smooth curve through the object's children, in child order: each child is a control
// point, its local position is in the spline's local space. The curve is a centripetal
// Catmull-Rom spline (no loops or cusps between close points); a parameter 0..1 is the
// fraction of the curve's length from the first control point.
//
// Lookups go through a table of samples built on first use and again after Rebuild (call
// it after moving control points); a query never allocates.
class Spline : public Component {
  public:
    // Length in the spline's local units.
    float length() const;
    size_t controlPointCount() const;
    Transform* controlPoint(size_t index) const;
    // The parameter at which the curve passes a control point.
    float ControlPointParameter(size_t index) const;

    // The parameter of the curve point nearest to a position in the spline's local space.
    float NearestParameter(const Vector3& localPosition) const;
    float NearestParameterWorld(const Vector3& worldPosition) const;

    Vector3 GetPosition(float t) const;  // local
    Vector3 GetTangent(float t) const;   // local, unit length
    Vector3 GetWorldPosition(float t) const;
    Vector3 GetWorldTangent(float t) const;
    // Facing along the curve, upright in the world.
    Quaternion GetWorldRotation(float t) const;

    // Turns a control point to face along the curve where it passes it (world up kept up).
    void RecomputeOrientation(size_t index);
    // The same for the control point given by its transform; false if it is not one of ours.
    bool RecomputeOrientation(const Transform& point);

    // Reads the control points again.
    void Rebuild();

  private:
    struct Sample {
        Vector3 position;
        float distance;  // arc length from the start
        float u;         // curve parameter within its piece
        uint32_t piece;
    };
    // The samples of one piece between two control points, with their bounding box so that
    // a nearest-point search can skip pieces that cannot hold the answer.
    struct Piece {
        size_t first;  // index of its first sample; it ends at the next piece's first
        Vector3 boxMin;
        Vector3 boxMax;
        Vector3 p0, p1, p2, p3;  // the four points of its Catmull-Rom piece
        float t0, t1, t2, t3;    // and their knots; the piece runs from t1 to t2
    };

    void EnsureBuilt() const;
    void BuildTables() const;
    // Index of the sample interval holding arc length s, and the fraction within it.
    void Locate(float s, size_t& index, float& fraction) const;
    // The piece and curve parameter at a spline parameter t.
    void CurveAt(float t, uint32_t& piece, float& u) const;
    Vector3 EvaluatePiece(const Piece& piece, float u) const;

    mutable bool built_ = false;
    mutable size_t builtChildCount_ = 0;
    mutable std::vector<Sample> samples_;
    mutable std::vector<Piece> pieces_;
    mutable std::vector<size_t> pointSample_;  // control point -> its sample index
    mutable float length_ = 0;
};

}  // namespace lh
