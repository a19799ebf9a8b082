#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Camera;
class GameObject;

// City names over the menu map's picture: each child label is named after a city and follows
// that city's pin as the map camera pans and zooms; a pin out of the picture hides its name.
class MapLabels : public Component {
  public:
    Ref<Camera> mapCamera;  // the camera drawing the map's picture
    float lift = 16;        // canvas pixels above the pin
    void LateUpdate() override;
};

}  // namespace lh
