#pragma once
// Where road assistance takes a truck: the nearest spawn point's truck spot, or the nearest
// control point of the navigation route, and the traffic standing there.
#include "engine/core/math.hpp"

namespace lh {

class GameObject;
class Spline;
class Transform;

namespace rescue_targets {

// The child of "Areas/SpawnPoints" whose "TrailerSpawn" is nearest to `from`; on equal
// distances the first in scene order. Null without one.
GameObject* NearestSpawnPoint(const Vector3& from);

struct RoutePoint {
    Transform* point = nullptr;  // null: no route in the scene
    Spline* spline = nullptr;
    // The piece is drawn against the driving direction: the truck is turned round on it.
    bool turnAround = false;
};
// The control point of the route "NavigationPath" nearest to `from`.
RoutePoint NearestRoutePoint(const Vector3& from);

// Hides the traffic vehicles whose "Player Sensor" lies within `radius` of `at`.
void ClearTraffic(const Vector3& at, float radius);

// Where a truck stands on the ground below `above` (the truck spots' clearance over the
// road or terrain there); `above` lowered by `fallbackDrop` where no ground is found.
Vector3 StandOnGround(const Vector3& above, float fallbackDrop);

}  // namespace rescue_targets
}  // namespace lh
