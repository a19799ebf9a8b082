#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

// The menu's header "UI/SettingsPanel/Header": highlights the selected one of the four tab
// buttons and counts each tab change towards an interstitial. Its tab buttons also show their
// tab's panel and hide the other three.
class MenuChange : public Component, public MenuLink {
  public:
    // The tab buttons; each has its own background image and a child "Image" with its icon.
    Ref<GameObject> settings, nav, controls, garage;
    // Icons (sprite names) while selected, authored; the normal ones are read at creation.
    std::string settingsSelected, navSelected, controlsSelected, garageSelected;
    std::string settingsSprite, navSprite, controlsSprite, garageSprite;

    void Awake() override;
    void OnDestroy() override;

    void OnMenuChanged(std::string_view Button) override;
    // A tab button's click: its panel shown, the others hidden, then OnMenuChanged.
    void SelectTab(std::string_view tab);

    static constexpr std::array<std::string_view, 4> kTabs{"Settings", "Navigation", "Controls",
                                                           "Garage"};

  private:
    void Highlight(GameObject* tab, bool selected, const std::string& icon) const;
    // Every other provider of MenuLink in the menu and on its map.
    void TellOthers(std::string_view tab);
    void TellUnder(GameObject* object, std::string_view tab);

    std::array<ListenerId, 4> clicks_{};
    bool telling_ = false;  // a listener that switches tabs again is not told twice
};

}  // namespace lh
