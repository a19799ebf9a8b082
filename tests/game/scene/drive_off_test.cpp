// The whole driving scene as the player meets it: the intro's start button, then the gas
// pedal of the on-screen controls moving the truck.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

class DriveOff : public DrivingFixture {};

TEST_F(DriveOff, StartButtonThenGasPedalMoveTheTruck) {
    Prefs::SetFirstRun(false);
    ASSERT_FALSE(LoadScene("Main").empty());
    Button* start = nullptr;
    for (int frame = 0; frame < 900 && !start; ++frame) {
        Step(1.0f / 60.0f);
        if (GameObject* go = GameObject::Find("UI/StartEngine")) start = go->GetComponent<Button>();
    }
    ASSERT_NE(start, nullptr) << "the intro offers the start button";
    start->onClick.Invoke();
    Step(1.0f / 60.0f, 300);  // the engine starts and the camera swings behind the truck
    auto* truck = scene->FindObjectOfType<VehicleController>();
    ASSERT_NE(truck, nullptr);
    EXPECT_TRUE(truck->engineRunning);

    GameObject* gasObject = GameObject::Find("UI/Controls/Gas");
    ASSERT_NE(gasObject, nullptr) << "the pedals are shown after the intro";
    gasObject->GetComponent<TouchButton>()->pressing = true;
    Step(1.0f / 60.0f, 600);
    EXPECT_GT(truck->speed, 15.0f) << "ten seconds on the gas";
    for (const auto& line : errors) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace lh::test
