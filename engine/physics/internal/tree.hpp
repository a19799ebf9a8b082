#pragma once
#include "engine/core/transform.hpp"
#include "engine/physics/internal/convert.hpp"

namespace lh::physics_detail {

// The pose of `t` relative to `ancestor` (the world when null), composed from local values.
inline Pose RelativePose(const Transform& t, const Transform* ancestor) {
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a && a != ancestor; a = a->parent()) {
        p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
        p.rotation = a->localRotation() * p.rotation;
        p.scale = a->localScale() * p.scale;
    }
    return p;
}

inline bool SamePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

}  // namespace lh::physics_detail
