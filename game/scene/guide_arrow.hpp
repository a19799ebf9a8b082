#pragma once
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

// The guide arrow "Truck/Arrow": hovers over the cab and turns, level, towards where the
// player should go (the waiting trailer, then the destination depot).
class GuideArrow : public Component, public GuideArrowLink {
  public:
    float height = 3;  // above the followed object, metres

    void SetLookAtTarget(GameObject* target) override;
    void SetFollowTarget(GameObject* target) override;
    void LateUpdate() override;

  private:
    Ref<GameObject> lookAt_;
    Ref<GameObject> follow_;
};

}  // namespace lh
