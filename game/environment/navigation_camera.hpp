#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Camera;
class GameObject;
class Shader;

// The dashboard's navigation view: a camera high behind the player's truck that follows its
// heading smoothly and renders on demand about 11.5 times a second instead of every frame.
class NavigationCamera : public Component {
  public:
    // Replacement shader for the whole view, matched by each material's "RenderType" tag; may
    // be absent, and then the view draws with the normal materials.
    const Shader* navShader = nullptr;
    Ref<Camera> cam;
    Ref<GameObject> target;          // the followed truck
    float currentRotationAngle = 0;  // smoothed heading, degrees
    float distance = 80;             // behind the target, horizontally
    float height = 70;               // above the target
    float shortWait = 0.0866667f;    // seconds between renders

    // Set-up on the first frame, when the truck is in the scene.
    void Start() override;
    void OnEnable() override;

    // One step of the loop: follow the target and render once. Nothing without a target.
    void Follow();

  private:
    Coroutine RenderLoop();
    bool setUp_ = false;
};

}  // namespace lh
