/*
 * Gives garage tests the loaded driving scene and short ways to look at it and press its buttons.
 * A test sets up the saved state first, for instance with Own, then calls Load, which runs the
 * first frames and opens the garage tab. Most of the shared state is static, so the constructor
 * resets it and the destructor does so again for the next test.
 */
#pragma once
// The real driving scene "Main" from content/, loaded as the game loads it, on a fresh saved
// state in memory, with the garage tab shown as the menu shows it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/culture.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/screen.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/common/scene_lookup.hpp"
#include "game/garage/truck_detail.hpp"
#include "game/garage/truck_list.hpp"
#include "game/save/prefs.hpp"
#include "platform/effects/post_profile.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/game/content/content_fixture.hpp"

namespace lh::test {

class GarageFixture : public ContentFixture {
  protected:
    GarageFixture() {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        VehicleSettings::Reset();
        Screen::Reset();
        RenderSettings::Reset();
        PostProfile::ResetAll();
        // Fixes the culture, so texts with numbers do not depend on the machine's own settings.
        Culture::SetCurrent(Culture::English());
        loop.AddSystem(&physics);
    }
    ~GarageFixture() override {
        // The loop was given the address of physics, a member of this class that is destroyed
        // before anything in the base, so it has to be taken out here.
        loop.RemoveSystem(&physics);
        // The scene is released while physics still exists and before the statics are reset, so
        // what its objects do on their way out has no effect on the next test.
        scene.reset();
        Culture::ResetCurrent();
        VehicleSettings::Reset();
        Screen::Reset();
        RenderSettings::Reset();
        PostProfile::ResetAll();
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
    }

    // Loads "Main" and runs its first frames; then opens the garage tab.
    void Load() {
        LoadScene("Main");
        Step(0.02f, 3);
        OpenGarage();
    }
    void OpenGarage() {
        // The panel is shown first, then its other tabs are hidden and the garage is shown; the
        // closing frame lets the newly shown objects run before a test looks at them.
        SetActiveIfFound(FindIncludingHidden("UI/SettingsPanel"), true);
        for (const char* tab : {"Settings", "Navigation", "Controls"}) {
            SetActiveIfFound(FindIncludingHidden(std::string("UI/SettingsPanel/") + tab), false);
        }
        SetActiveIfFound(FindIncludingHidden("UI/SettingsPanel/Garage"), true);
        Step(0.02f);
    }

    static constexpr std::string_view kTab = "UI/SettingsPanel/Garage/";
    // The prefix ends in a slash, so a path is given without one: "Garage" becomes
    // "UI/SettingsPanel/Garage/Garage".
    static std::string G(std::string_view path) { return std::string(kTab) + std::string(path); }
    static TruckList* List() { return ComponentAtPath<TruckList>(G("Garage")); }
    static TruckDetail* Shop() { return ComponentAtPath<TruckDetail>(G("Customise")); }
    static GameObject* TruckItem(std::string_view name) {
        // Searches hidden objects too, so an item can be examined while its list is not showing.
        return FindIncludingHidden(G("Garage/ScrollView/Viewport/Content/") + std::string(name));
    }
    static GameObject* TrailerItem(std::string_view name) {
        return FindIncludingHidden(G("Trailers/ScrollView/Viewport/Content/") + std::string(name));
    }
    // Takes the full path, so garage paths go through G first. It relies on Find passing over
    // hidden objects.
    static bool Shown(std::string_view path) { return GameObject::Find(path) != nullptr; }
    static std::string TextAt(std::string_view path) {
        auto* t = ComponentAtPath<Text>(path);
        // The marker tells a text object that was not found from one whose text is empty.
        return t ? t->text : "<missing>";
    }
    // A press as the player's tap gives it; false when the button is hidden or refuses.
    static bool Press(std::string_view path) {
        GameObject* go = GameObject::Find(path);
        auto* button = go ? go->GetComponent<Button>() : nullptr;
        return button && button->Press();
    }
    static GameObject* PlayerTruck() {
        VehicleController* vc = FindPlayerTruck();
        return vc ? &vc->gameObject() : nullptr;
    }
    // A truck's saved fuel, whichever truck is driven.
    static float FuelOf(std::string_view truck) {
        // Fuel is read for the current truck, so that is switched for the reading and put back
        // afterwards. The name is held in a string of its own to survive the switch.
        const std::string current = Prefs::CurrentTruck();
        Prefs::SetCurrentTruck(truck);
        const float fuel = Prefs::Fuel();
        Prefs::SetCurrentTruck(current);
        return fuel;
    }
    static void Own(std::string_view truck, int level = 20) {
        Prefs::SetTruckBought(truck);
        // SetLevel is not told which truck is meant: calling Own again without a level sets 20
        // once more, whatever was passed before.
        Prefs::SetLevel(level);
    }

    PhysicsWorld physics;
};

}  // namespace lh::test
