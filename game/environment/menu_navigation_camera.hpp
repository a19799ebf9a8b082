#pragma once
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Camera;

// The menu map's camera draws without fog and under its own ambient colour; the scene's
// settings are put back as soon as it has drawn.
class MenuNavigationCamera : public Component {
  public:
    bool revertFogState = false;  // fog switch before drawing
    Color acolor;                 // ambient colour before drawing
    Color bcolor;                 // ambient colour while drawing (authored)

    void OnEnable() override;
    void OnDisable() override;

    // Hooked to the camera on the same object.
    void OnPreRender();
    void OnPostRender();

  private:
    Ref<Camera> hooked_;
    ListenerId preRender_, postRender_;
    bool drawing_ = false;  // between the two hooks
};

}  // namespace lh
