/*
 * Copies vectors and rotations between the engine's types and Bullet's, component by component,
 * with no change of axes, sign or units.
 */
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.hpp"

namespace lh::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// Our constructor takes w first, Bullet's takes it last: no rotation is (1, 0, 0, 0) here but (0,
// 0, 0, 1) there.
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// A pose with scale relative to some ancestor (or the world).
struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation = Identity();
    Vector3 scale{1, 1, 1};
};

}  // namespace lh::physics_detail
