/*
 * Starts the engine, then checks that seven controls are found at full scale and that the More
 * button still opens its row, as far as the wiper.
 */
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

class IntroTest : public PlayFixture {};

// Everything the intro shrinks away comes back once the engine runs.
TEST_F(IntroTest, EveryControlComesBackAfterTheStart) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    for (const char* path : {"UI/Pause", "UI/OtherButtons", "UI/DashBoard/Change Camera Button",
                             "UI/DashBoard/Headlights Button", "UI/DashBoard/Fuel",
                             "UI/DashBoard/TruckDamage", "UI/NavMask/Masked"}) {
        GameObject* object = GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        // The comparison is exact, so growing back has to end on a scale of one and not merely
        // close to it.
        EXPECT_EQ(object->transform().localScale(), Vector3(1, 1, 1)) << path;
    }
    EXPECT_TRUE(Tap("UI/OtherButtons/More"));
    EXPECT_TRUE(Shown("UI/OtherButtons/Wiper"));
}

}  // namespace
}  // namespace lh::test
