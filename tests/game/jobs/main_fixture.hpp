#pragma once
// The real driving scene "Main", loaded as the game loads it, for the job tests: helpers to
// press the scene's own buttons, put the truck somewhere and start the game again on the
// same saved state.
#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/jobs/job_list.hpp"
#include "game/save/prefs.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {

class JobsMain : public DrivingFixture {
  protected:
    // A player past the first run who owns both trailers of level 1.
    void SavePlayer() {
        Prefs::SetFirstRun(false);
        Prefs::SetTruckBought("Renault");
        Prefs::SetTruckBought("CurtainSide");
        Prefs::SetTruckBought("Container");
        Prefs::SetMoney(5000);
    }
    void Load() {
        ASSERT_FALSE(LoadScene("Main").empty());
        Step(1.0f / 60.0f, 5);
    }
    // The game again on the saved state: a new scene from the same store.
    void Restart() {
        scene.reset();
        scene = std::make_unique<Scene>("Test");
        Scene::SetActive(scene.get());
        Load();
    }

    static GameObject* At(std::string_view path) { return FindIncludingHidden(path); }
    // A click on the button at `path` as the player gives it: refused when hidden or disabled.
    bool Press(std::string_view path) {
        GameObject* go = FindIncludingHidden(path);
        auto* button = go ? go->GetComponent<Button>() : nullptr;
        const bool pressed = button && button->Press();
        Step(1.0f / 60.0f);
        return pressed;
    }
    static std::string TextOf(std::string_view path) {
        GameObject* go = FindIncludingHidden(path);
        Text* label = go ? go->GetComponent<Text>() : nullptr;
        return label ? label->text : "<missing " + std::string(path) + ">";
    }
    static bool Shown(std::string_view path) {
        GameObject* go = FindIncludingHidden(path);
        return go && go->activeInHierarchy();
    }
    static JobList* Board() {
        GameObject* go = FindIncludingHidden("UI/SettingsPanel/Navigation");
        return go ? go->GetComponent<JobList>() : nullptr;
    }
    // Puts the truck at a world pose for the next physics step.
    void PlaceTruck(const Vector3& position, const Quaternion& rotation) {
        GameObject* truck = TruckObject();
        ASSERT_NE(truck, nullptr);
        truck->transform().SetPositionAndRotation(position, rotation);
    }
    // Drives the truck into a trigger object: put just inside it, stepped until contact.
    void DriveInto(std::string_view triggerPath) {
        GameObject* trigger = At(triggerPath);
        ASSERT_NE(trigger, nullptr) << triggerPath;
        PlaceTruck(trigger->transform().position() + Vector3(0, 0.5f, 0),
                   trigger->transform().rotation());
        Step(1.0f / 60.0f, 10);
    }

  public:
    static constexpr const char* kNav = "UI/SettingsPanel/Navigation/";
};

}  // namespace lh::test
