/*
 * Plays the running game through held controls: one test gets a new player's truck above 30 km/h
 * within 40 seconds of gas, the other holds the brake pedal and reads the rear lamp's active flag
 * and its lens material's alpha.
 */
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class DriveTest : public PlayFixture {};

TEST_F(DriveTest, NewPlayerStartsTheEngineAndDrivesOff) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    Hold(Control::Gas);
    EXPECT_TRUE(RunUntil([] { return Kmh() > 30; }, 40)) << Kmh();
    Release(Control::Gas);
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

class BrakeLightTest : public PlayFixture {};

// Braking lights the rear lamp and brightens its lens; letting go dims it and puts it out.
TEST_F(BrakeLightTest, TheBrakePedalLightsTheLens) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    GameObject* lamp = DescendantByPath(&Truck()->gameObject(), "Chassis/Lights/Brake");
    auto* lens = ComponentUnderPath<MeshRenderer>(lamp, "Brake");
    ASSERT_TRUE(lamp && lens && lens->sharedMaterial());
    Hold(app::Control::Brake);
    // The alpha is read once, not waited for, so the lens needs this second to brighten past 0.95
    // and the 1.5 seconds after the release to fade below 0.4.
    Seconds(1);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_GT(lens->sharedMaterial()->color().a, 0.95f);
    Release(app::Control::Brake);
    Seconds(1.5f);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_LT(lens->sharedMaterial()->color().a, 0.4f);
}

}  // namespace
}  // namespace lh::test
