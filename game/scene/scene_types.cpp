#include "game/scene/scene_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/scene/init.hpp"

namespace lh {

void RegisterSceneTypes(ComponentRegistry& registry) {
    registry.Add<Init>("Init")
        .Field("setMobileButtons", &Init::setMobileButtons)
        .Field("startAnimate", &Init::startAnimate)
        .Field("RememberPosition", &Init::RememberPosition)
        .Field("isInside", &Init::isInside)
        .Field("isInterior", &Init::isInterior);
}

}  // namespace lh
