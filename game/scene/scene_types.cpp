/*
 * Ties the field names of the driving scene's components to their C++ members through the
 * component registry. The city fields are also given the city enum's name table.
 */
#include "game/scene/scene_types.hpp"

#include "engine/assets/registry.hpp"
#include "game/garage/custom.hpp"
#include "game/scene/guide_arrow.hpp"
#include "game/scene/init.hpp"
#include "game/scene/navigation_path.hpp"

namespace lh {

void RegisterSceneTypes(ComponentRegistry& registry) {
    // Navigate is a plain struct, not a component, so it goes in as a record; NavigationPath's
    // NavigateTo is a list of these.
    registry.AddRecord<NavigationPath::Navigate>("NavigationPath.Navigate")
        .Field("From", &NavigationPath::Navigate::From, Custom::CityEnumNames())
        .Required()
        .Field("To", &NavigationPath::Navigate::To, Custom::CityEnumNames());
    registry.Add<NavigationPath>("NavigationPath")
        .Field("NavigateTo", &NavigationPath::NavigateTo)
        .Field("IsArrowsStraight", &NavigationPath::IsArrowsStraight);
    registry.Add<Init>("Init")
        .Field("setMobileButtons", &Init::setMobileButtons)
        .Field("startAnimate", &Init::startAnimate)
        .Field("RememberPosition", &Init::RememberPosition)
        .Field("isInside", &Init::isInside)
        .Field("isInterior", &Init::isInterior);
    registry.Add<GuideArrow>("GuideArrow").Field("height", &GuideArrow::height);
}

}  // namespace lh
