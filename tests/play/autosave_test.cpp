#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/store/sqlite_backend.hpp"
#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class AutosaveTest : public PlayFixture {
  protected:
    // What a killed game would leave: the store as it is on disk at this moment.
    std::unordered_map<std::string, StoreValue> OnDisk() const {
        std::unordered_map<std::string, StoreValue> values;
        SqliteStoreBackend(dataDir() / "store.db").LoadAll(values);
        return values;
    }
    static Vector3 PositionIn(const std::unordered_map<std::string, StoreValue>& values) {
        Vector3 p(0, 0, 0);
        const auto it = values.find("ens324oner23");
        if (it == values.end()) return p;
        std::sscanf(std::get<std::string>(it->second).c_str(), "%f %f %f", &p.x, &p.y, &p.z);
        return p;
    }
    static int64_t ClockIn(const std::unordered_map<std::string, StoreValue>& values) {
        const auto it = values.find("zelidegtasd3");
        return it == values.end() ? 0 : std::stoll(std::get<std::string>(it->second));
    }
};

// While the player drives, the truck's place and the clock reach the disk every few seconds
// without a pause or a quit: a crash now would cost at most the last few seconds of the drive.
TEST_F(AutosaveTest, DrivingReachesTheDiskWithoutPauseOrQuit) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    const Vector3 start = Truck()->transform().position();
    const int64_t startClock = ClockIn(OnDisk());
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Kmh() > 40; }, 40)) << Kmh();
    Seconds(8);
    Release(Control::Gas);

    const auto saved = OnDisk();
    const Vector3 now = Truck()->transform().position();
    const Vector3 onDisk = PositionIn(saved);
    // Saved within the last autosave period: at most a few seconds of driving behind.
    const float metresPerPeriod = (Kmh() + 30) / 3.6f * 3.5f;
    EXPECT_LT(glm::distance(onDisk, now), metresPerPeriod);
    EXPECT_GT(glm::distance(onDisk, start), 20) << "the drive itself was saved";
    EXPECT_GT(ClockIn(saved), startClock);
}

}  // namespace
}  // namespace lh::test
