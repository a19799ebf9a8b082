#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Camera;

// A rear-view mirror's camera. It is not drawn every frame: while enabled it asks for one
// render every `shortWait` seconds of game time (none while the game is paused), which keeps
// the mirrors cheap on phones.
class MirrorCamera : public Component {
  public:
    Ref<Camera> cam;          // the camera on the same object unless authored
    float shortWait = 0.05f;  // seconds between renders

    void OnEnable() override;
    void OnDisable() override;

  private:
    Coroutine RenderLoop();
};

}  // namespace lh
