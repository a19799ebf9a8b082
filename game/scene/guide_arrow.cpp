/*
 * Places the arrow above the followed object after the frame's updates and turns it about the
 * vertical axis only.
 */
#include "game/scene/guide_arrow.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace lh {

void GuideArrow::SetLookAtTarget(GameObject* target) { lookAt_ = target; }
void GuideArrow::SetFollowTarget(GameObject* target) { follow_ = target; }

void GuideArrow::LateUpdate() {
    GameObject* follow = follow_.Get();
    if (!follow) return;
    const Vector3 at = follow->transform().position() + Vector3(0, height, 0);
    transform().SetPosition(at);
    if (GameObject* target = lookAt_.Get()) {
        Vector3 to = target->transform().position() - at;
        to.y = 0;
        // Within 1 cm horizontally there is no usable direction and normalising could give NaN, so
        // the last rotation stays.
        if (glm::dot(to, to) > 1e-4f) transform().SetRotation(LookRotation(glm::normalize(to)));
    }
}

}  // namespace lh
