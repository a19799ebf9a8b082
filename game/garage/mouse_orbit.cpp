#include "game/garage/mouse_orbit.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"

namespace lh {

void MouseOrbit::Turn(const Vector2& pixels) {
    // Dragging right turns the truck right: the camera goes the other way round.
    const float dx = -pixels.x * xSpeed;
    const float dy = -pixels.y * ySpeed;
    x += dx;
    y = std::clamp(y + dy, yMinLimit, yMaxLimit);
}

void MouseOrbit::LateUpdate() {
    GameObject* around = target.Get();
    if (!around) return;
    const Quaternion rotation = Euler(y, x, 0);
    const Vector3 centre = around->transform().position() + Vector3(0, 1.6f, 0);
    transform().SetPositionAndRotation(centre - rotation * Vector3(0, 0, distance), rotation);
}

}  // namespace lh
