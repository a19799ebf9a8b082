// The autopilot's hands: commands become the player's own controls (stick, triggers, the Gear
// control), in each of the three control layouts, on the real truck at Berlin's depot.
#include <cmath>
#include <string>

#include "app/longhaul/autopilot/control_driver.hpp"
#include "app/longhaul/autopilot/rig_view.hpp"
#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

struct Layout {
    const char* name;
    int controller;
};

class ParkDriverTest : public PlayFixture, public ::testing::WithParamInterface<Layout> {
  protected:
    void StartInLayout() {
        Saved([] { Prefs::SetController(GetParam().controller); });
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
        driver_.emplace(player());
    }
    // Drives `command` for `seconds`, looking at the rig every frame as the autopilot does.
    void DriveFor(const app::DriveCommand& command, float seconds) {
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            driver_->Drive(command, app::LookAtRig());
            Frames(1);
        }
    }
    static float Turned(float from, float to) { return std::remainder(to - from, 2 * kPi); }
    static constexpr float kPi = 3.14159265f;
    std::optional<app::ControlDriver> driver_;
};

// Held still, the road wheels settle where the command puts them, in proportion.
TEST_P(ParkDriverTest, SteeringFollowsTheCommandInProportion) {
    StartInLayout();
    for (const float steer : {1.0f, 0.3f, -0.5f, -1.0f}) {
        DriveFor({.steer = steer, .brake = 1}, 2);
        const app::RigView rig = app::LookAtRig();
        EXPECT_NEAR(rig.steerAngle / rig.maxSteerAngle, steer, 0.12f) << "steer " << steer;
    }
}

// Right turns right, left turns left, a reverse command stops, changes gear and backs up.
TEST_P(ParkDriverTest, CommandsTurnBothWaysAndReverse) {
    StartInLayout();
    DriveFor({.gas = 0.6f}, 6);
    ASSERT_GT(app::LookAtRig().speedKmh, 5);
    for (const float steer : {1.0f, -1.0f}) {
        const float before = app::LookAtRig().truckYaw;
        DriveFor({.steer = steer, .gas = 0.3f}, 2.5f);
        const float turned = Turned(before, app::LookAtRig().truckYaw);
        EXPECT_GT(turned * steer, 5 * kDegToRad) << "steer " << steer << " turned " << turned;
    }
    const app::RigView ahead = app::LookAtRig();
    DriveFor({.gas = 0.4f, .reverse = true}, 8);
    const app::RigView back = app::LookAtRig();
    EXPECT_EQ(back.gear, -1);
    EXPECT_LT(back.speedKmh, -2);
    const Vector3 forward(std::sin(ahead.truckYaw), 0, std::cos(ahead.truckYaw));
    EXPECT_LT(glm::dot(back.truckPosition - ahead.truckPosition, forward), -3)
        << "backed up along the way it faced";

    DriveFor({.brake = 1, .reverse = true}, 3);
    DriveFor({.gas = 0.4f}, 4);
    EXPECT_GE(app::LookAtRig().gear, 1) << "forward again";
    EXPECT_GT(app::LookAtRig().speedKmh, 2);
    driver_->LetGo();
    Frames(2);
    EXPECT_FALSE(player().mapper().IsHeld(app::Control::Gas));
}

constexpr Layout kLayouts[] = {{"Buttons", 0}, {"Tilt", 1}, {"Wheel", 2}};
INSTANTIATE_TEST_SUITE_P(Layouts, ParkDriverTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lh::test
