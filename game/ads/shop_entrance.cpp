/*
 * Finds two buttons by path below this object and makes them show and hide the shop panel; a
 * missing button is skipped.
 */
#include "game/ads/shop_entrance.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "game/common/scene_lookup.hpp"

namespace lh {

void ShopEntrance::Awake() {
    if (auto* open = ComponentUnderPath<Button>(&gameObject(), "Header/RemoveAds")) {
        open->onClick.AddListener([this] { OpenShop(); });
    }
    if (auto* close = ComponentUnderPath<Button>(&gameObject(), "Iap/Bg/Close")) {
        close->onClick.AddListener([this] { CloseShop(); });
    }
}

// The panel is looked up on each call, and opening an open shop changes nothing.
void ShopEntrance::OpenShop() { SetActiveIfFound(DescendantByPath(&gameObject(), "Iap"), true); }

void ShopEntrance::CloseShop() { SetActiveIfFound(DescendantByPath(&gameObject(), "Iap"), false); }

}  // namespace lh
