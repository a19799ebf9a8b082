#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class GameObject;

// The garage preview's camera on "Assets/TruckDetail/Camera": circles `target` at a fixed
// distance, turned by dragging the preview (Turn).
class MouseOrbit : public Component {
  public:
    Ref<GameObject> target;
    float distance = 11;
    float xSpeed = 0.35f;  // degrees of yaw per pixel dragged
    float ySpeed = 0.2f;   // degrees of pitch per pixel dragged
    float yMinLimit = 2;
    float yMaxLimit = 40;
    float x = 215;  // yaw, degrees
    float y = 14;   // pitch, degrees

    // A drag of `pixels` on the preview.
    void Turn(const Vector2& pixels);
    void LateUpdate() override;
};

}  // namespace lh
