#pragma once
#include <string>

#include "engine/core/math.hpp"

namespace lh {

class GameObject;
class Transform;

// A truck's or trailer's looks without what makes it drive: its "Chassis" and "Wheel Models"
// copied under a new object `name`, without bodies, joints, colliders, sounds, the cab's
// interior and the shadow blob, untagged (nothing may take it for the player's truck) and
// all on `layer`. Lights are kept only when asked. Null when the model lacks a chassis.
GameObject* BuildDisplayModel(const GameObject& model, Transform* parent, const std::string& name,
                              int layer, bool keepLights);

// Puts an object and all below it on a layer.
void SetLayerRecursively(GameObject& root, int layer);

// The world box around every mesh drawn below `root` (centre, half size); zero without one.
void DrawnBounds(const GameObject& root, Vector3& centre, Vector3& extents);

}  // namespace lh
