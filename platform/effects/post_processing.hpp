#pragma once
#include <memory>

#include "engine/core/component.hpp"
#include "platform/effects/post_profile.hpp"

namespace lh {

// Post effects of the camera on the same object: bloom and colour grading from `profile`.
// The renderer applies them while this component is enabled and has a profile.
class PostProcessing : public Component {
  public:
    std::shared_ptr<PostProfile> profile;

    bool bloomActive() const { return isActiveAndEnabled() && profile && profile->bloom.enabled; }
    bool colorGradingActive() const {
        return isActiveAndEnabled() && profile && profile->colorGrading.enabled;
    }
};

}  // namespace lh
