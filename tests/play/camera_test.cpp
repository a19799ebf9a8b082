/*
 * Drives the real game through screen drags and key presses and checks how the main camera
 * answers. Each test starts the game and the engine before reading anything, then judges the
 * camera by its offset from the truck or by the orbit angles its controller holds.
 */
#include "game/cab/vehicle_camera_controller.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class CameraTest : public PlayFixture {
  protected:
    static VehicleCameraController* Rig() {
        return GameObject::Find("Main Camera")->GetComponent<VehicleCameraController>();
    }
    // Subtracting the truck's position cancels its travel, but the offset stays in world axes, so
    // a turning truck could change it too.
    static Vector3 CameraFromTruck() {
        return GameObject::Find("Main Camera")->transform().position() -
               Truck()->transform().position();
    }
};

// A drag on open ground swings the chase camera round the truck; one that starts on a
// control does not.
TEST_F(CameraTest, DraggingTheScreenSwingsTheChaseCamera) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    ASSERT_EQ(Rig()->mode, 1);
    const Vector3 before = CameraFromTruck();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Drag({w * 0.3f, h * 0.6f}, {w * 0.7f, h * 0.6f}, 0.5f);
    Seconds(0.5f);
    const Vector3 after = CameraFromTruck();
    // Height is dropped so that only the swing round the truck counts, and the clamp keeps a dot
    // product rounded just past 1 from making acos return NaN. Offsets (0, -10) and (10, 0) give
    // 0, hence 90 degrees.
    const float turned = std::acos(std::clamp(glm::dot(glm::normalize(Vector2(before.x, before.z)),
                                                       glm::normalize(Vector2(after.x, after.z))),
                                              -1.0f, 1.0f)) *
                         kRadToDeg;
    EXPECT_GT(turned, 20) << "a drag across the screen swings the view";

    const auto gas = CentreOf("UI/Controls/Gas");
    ASSERT_TRUE(gas);
    const float orbitX = Rig()->mouseOrbit.m_orbitX;
    Drag(*gas, *gas + Vector2(-200, 0), 0.3f);
    EXPECT_EQ(Rig()->mouseOrbit.m_orbitX, orbitX) << "a drag from the gas pedal is the pedal's";
}

TEST_F(CameraTest, TheCabViewLooksAroundWhenDragged) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    // Stops pressing as soon as mode 0 comes up; the assert below catches three presses without
    // it.
    for (int i = 0; i < 3 && Rig()->mode != 0; ++i) Press(Control::Camera);
    ASSERT_EQ(Rig()->mode, 0);
    Frames(5);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Drag({w * 0.5f, h * 0.6f}, {w * 0.5f + 40, h * 0.6f}, 0.3f);
    EXPECT_GT(Rig()->attachTo.m_orbitX, 5);
}

// Backing up, the chase view rises to show what is behind the truck, and settles back after.
TEST_F(CameraTest, ReversingRaisesTheChaseView) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    Seconds(2);
    const float before = CameraFromTruck().y;
    Press(Control::Gear);
    Hold(Control::Gas);
    Seconds(4);
    const float backing = CameraFromTruck().y;
    EXPECT_GT(backing, before + 1.5f);
    Release(Control::Gas);
    Press(Control::Gear);
    Seconds(5);
    EXPECT_LT(CameraFromTruck().y, backing - 1);
}

}  // namespace
}  // namespace lh::test
