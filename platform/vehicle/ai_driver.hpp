#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"

namespace lh {

// A simple computer driver: follows a polyline of points at a set speed. Steering by pure
// pursuit (aim at a point a speed-dependent distance ahead on the path), throttle and brake
// by a PI loop on the speed, slowing for bends and stopping at the end of an open path.
class AIDriver {
  public:
    struct Inputs {
        float gas = 0;
        float brake = 0;
        float steer = 0;  // -1..1, + right
    };
    // What the driver sees of its truck.
    struct Pose {
        Vector3 position{0, 0, 0};
        Vector3 forward{0, 0, 1};
        float speed = 0;       // km/h
        float wheelbase = 4;   // metres, for the steering geometry
        float steerLock = 38;  // degrees available at this speed
    };

    float lookAheadMin = 7;               // metres
    float lookAheadPerKmh = 0.22f;        // extra metres per km/h
    float maxLateralAcceleration = 1.6f;  // m/s², what the driver allows in bends
    float stopDeceleration = 1.2f;        // m/s², braking towards the end of the path
    float speedGain = 0.06f;              // throttle per km/h of error
    float speedIntegralGain = 0.03f;      // throttle per km/h·s
    float brakeGain = 0.08f;

    // Replaces the path; a looped path runs back from its last point to its first.
    void SetPath(std::vector<Vector3> points, float speed, bool loop = false);
    void Clear() { SetPath({}, 0); }
    float targetSpeed() const { return targetSpeed_; }
    void SetTargetSpeed(float speed) { targetSpeed_ = speed; }
    const std::vector<Vector3>& path() const { return points_; }
    // The end of an open path has been reached (or there is no path).
    bool finished() const { return finished_; }
    size_t segment() const { return segment_; }

    Inputs Drive(const Pose& pose, float dt);

  private:
    size_t SegmentCount() const;
    Vector3 PointAt(size_t i) const { return points_[i % points_.size()]; }
    // Nearest point of the path near the current segment: advances segment_, returns the
    // distance along that segment.
    float Track(const Vector3& position);
    // The point `distance` metres along the path from the tracked position.
    Vector3 Ahead(float along, float distance) const;
    // Metres left to the last point of an open path.
    float RemainingToEnd(float along) const;

    std::vector<Vector3> points_;
    float targetSpeed_ = 0;
    bool loop_ = false;
    bool finished_ = true;
    size_t segment_ = 0;
    float integral_ = 0;
};

}  // namespace lh
