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
