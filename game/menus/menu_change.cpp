/*
 * Reacts to a tab change in the menu by moving the highlight, counting towards an ad and passing
 * the tab's name on. A click enters through SelectTab, which switches the panels and then calls
 * OnMenuChanged; a direct call to OnMenuChanged leaves the panels alone. Awake has to run first,
 * because it stores the unselected icons that Highlight later puts back and the listener ids that
 * OnDestroy needs.
 */
#include "game/menus/menu_change.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/common/scene_paths.hpp"

namespace lh {
namespace {

constexpr const char* kPanelRoot = "UI/SettingsPanel/";
constexpr const char* kMapRoot = "Assets/MenuNavigation";

Image* IconOf(GameObject* tab) { return ComponentUnderPath<Image>(tab, "Image"); }

}  // namespace

void MenuChange::Awake() {
    // This order must match sprites and kTabs: index i ties a button to its icon field, its name
    // and its slot in clicks_.
    const std::array<GameObject*, 4> tabs{settings.Get(), nav.Get(), controls.Get(), garage.Get()};
    const std::array<std::string*, 4> sprites{&settingsSprite, &navSprite, &controlsSprite,
                                              &garageSprite};
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Read before the OnMenuChanged call below, which puts navSelected on the Navigation icon;
        // read later, that would be stored as the normal icon.
        if (Image* icon = IconOf(tabs[i])) *sprites[i] = icon->sprite;
        auto* button = tabs[i] ? tabs[i]->GetComponent<Button>() : nullptr;
        if (!button) continue;
        // Captured by value; it views a string literal in kTabs, so it stays valid for as long as
        // the listener exists.
        const std::string_view tab = kTabs[i];
        clicks_[i] = button->onClick.AddListener([this, tab] { SelectTab(tab); });
    }
    OnMenuChanged("Navigation");
}

void MenuChange::OnDestroy() {
    const std::array<GameObject*, 4> tabs{settings.Get(), nav.Get(), controls.Get(), garage.Get()};
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (auto* button = tabs[i] ? tabs[i]->GetComponent<Button>() : nullptr)
            button->onClick.RemoveListener(clicks_[i]);
    }
}

void MenuChange::Highlight(GameObject* tab, bool selected, const std::string& icon) const {
    if (!tab) return;
    if (auto* background = tab->GetComponent<Image>())
        background->color = Color{1, 1, 1, selected ? 1.0f : 0.0f};
    if (Image* image = IconOf(tab)) image->sprite = icon;
}

void MenuChange::OnMenuChanged(std::string_view Button) {
    // An unknown name still counts towards the ad, but it changes no highlight and is not passed
    // on.
    const bool known = Button == "Settings" || Button == "Navigation" || Button == "Controls" ||
                       Button == "Garage";
    if (known) {
        Highlight(settings.Get(), Button == "Settings",
                  Button == "Settings" ? settingsSelected : settingsSprite);
        Highlight(nav.Get(), Button == "Navigation",
                  Button == "Navigation" ? navSelected : navSprite);
        Highlight(controls.Get(), Button == "Controls",
                  Button == "Controls" ? controlsSelected : controlsSprite);
        Highlight(garage.Get(), Button == "Garage",
                  Button == "Garage" ? garageSelected : garageSprite);
    }
    if (AdBridgeLink* ads = GetAdBridge()) ads->ShowCountedInterstitial(1, 3, "INTERSTITIAL_01");
    if (known) TellOthers(Button);
}

void MenuChange::SelectTab(std::string_view tab) {
    for (std::string_view name : kTabs) {
        SetActiveIfFound(FindIncludingHidden(std::string(kPanelRoot) + std::string(name)),
                         name == tab);
    }
    OnMenuChanged(tab);
}

void MenuChange::TellOthers(std::string_view tab) {
    if (telling_) return;
    telling_ = true;
    // The menu's panels and its map, where what a tab shows lives: walking the whole world
    // on every tab change would cost more than the change itself.
    for (const char* root : {scene_paths::kSettingsPanel, kMapRoot})
        TellUnder(FindIncludingHidden(root), tab);
    telling_ = false;
}

void MenuChange::TellUnder(GameObject* object, std::string_view tab) {
    if (!object) return;
    for (const auto& c : object->components()) {
        // This component is a MenuLink too, so without the skip it would handle the same change a
        // second time and count it twice.
        if (c.get() == this) continue;
        if (auto* listener = dynamic_cast<MenuLink*>(c.get())) listener->OnMenuChanged(tab);
    }
    for (Transform* child : object->transform().children()) TellUnder(&child->gameObject(), tab);
}

}  // namespace lh
