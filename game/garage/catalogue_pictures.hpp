#pragma once
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace lh {

class Camera;
class RenderTexture;

// The garage's pictures of its trucks and trailers, each rendered once from the model itself
// and kept by its picture name for the rest of the run.
class CataloguePictures {
  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 176;

    // The picture `image` of the model "Truck/" + name (or "Trailer/" + name). The first ask
    // sets up a one-shot photo of the model far below the map; the texture fills when the
    // front-end draws the next frame. Null for an empty picture name.
    static std::shared_ptr<RenderTexture> Get(const std::string& image, const std::string& name,
                                              bool trailer);
};

// One photo: the model and its camera, gone once the front-end has drawn the camera (or
// after a few frames where nothing draws).
class PhotoStage : public Component {
  public:
    Ref<Camera> camera;
    int framesLeft = 3;

    void Update() override;
};

}  // namespace lh
