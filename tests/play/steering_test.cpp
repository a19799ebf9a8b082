#include <cmath>
#include <string>

#include "game/cab/steering_wheel.hpp"
#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

struct Mode {
    const char* name;
    int controller;
};

class SteeringTest : public PlayFixture, public ::testing::WithParamInterface<Mode> {
  protected:
    void StartInMode() {
        Saved([] { Prefs::SetController(GetParam().controller); });
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
    }
    float Heading() const { return Truck()->transform().eulerAngles().y; }
    Vector3 Position() const { return Truck()->transform().position(); }
    // Signed change of heading in degrees, + clockwise seen from above (a right turn).
    static float Turned(float from, float to) {
        float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
        return d;
    }
};

// In every control mode the keys drive, steer both ways and brake, as the README says.
TEST_P(SteeringTest, KeysDriveSteerAndBrakeInEveryMode) {
    StartInMode();
    // Steered at a yard's pace, before the street: out there a car may come along.
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Kmh() > 25; }, 30)) << Kmh() << " km/h";
    Release(Control::Gas);

    for (const Control side : {Control::SteerRight, Control::SteerLeft}) {
        const float before = Heading();
        Hold(side);
        Seconds(2);
        Release(side);
        const float turned = Turned(before, Heading());
        if (side == Control::SteerRight) {
            EXPECT_GT(turned, 5) << "right";
        } else {
            EXPECT_LT(turned, -5) << "left";
        }
        Seconds(1.5f);
    }
    Hold(Control::Brake);
    EXPECT_TRUE(RunUntil([] { return Kmh() < 1; }, 30)) << Kmh();
    Release(Control::Brake);
}

INSTANTIATE_TEST_SUITE_P(Modes, SteeringTest,
                         ::testing::Values(Mode{"Buttons", 0}, Mode{"Tilt", 1}, Mode{"Wheel", 2}),
                         [](const auto& mode) { return std::string(mode.param.name); });

class WheelDragTest : public PlayFixture {};

// A finger turning the wheel a quarter round its centre turns it 90 degrees.
TEST_F(WheelDragTest, AQuarterTurnOfTheFingerTurnsTheWheelAQuarter) {
    Saved([] { Prefs::SetController(2); });
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    const char* path = "UI/Controls/SteeeringWheel/Steering Wheel";
    const auto centre = CentreOf(path);
    ASSERT_TRUE(centre);
    auto* wheel = GameObject::Find(path)->GetComponent<SteeringWheel>();
    for (const float side : {1.0f, -1.0f}) {
        const float r = 60;
        // From the top of the rim a quarter round, in small steps as a finger moves.
        player().TouchDown(app::VirtualPlayer::kFinger, *centre + Vector2(0, r));
        Frames(1);
        for (int i = 1; i <= 30; ++i) {
            const float a = side * static_cast<float>(i) * 3.0f * kDegToRad;
            player().TouchMove(app::VirtualPlayer::kFinger,
                               *centre + r * Vector2(std::sin(a), std::cos(a)));
            Frames(1);
        }
        EXPECT_NEAR(wheel->wheelAngle, side * 90, 3);
        EXPECT_NEAR(Truck()->steerInput, side * 90 / wheel->maximumSteeringAngle, 0.05f);
        LiftFinger(*centre + r * Vector2(side, 0));
        Seconds(1);
        EXPECT_EQ(wheel->wheelAngle, 0) << "springs back when let go";
    }
}

}  // namespace
}  // namespace lh::test
