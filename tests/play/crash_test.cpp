#include "engine/ui/image.hpp"
#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class CrashTest : public PlayFixture {
  protected:
    // Saves the truck 40 m in front of a Berlin building, facing it, as if the player had
    // parked there.
    void ParkFacing(const char* building) {
        StartGame();
        Frames(2);
        GameObject* target = FindIncludingHidden(building);
        ASSERT_NE(target, nullptr) << building;
        const Vector3 at = target->transform().position();
        const Vector3 half = target->transform().lossyScale() * 0.5f;
        // The building's long side faces the street (+x of its frame), so come in from there.
        const Vector3 across = target->transform().rotation() * Vector3(1, 0, 0);
        StopGame();
        const Vector3 from = at + across * (half.x + 40.0f);
        Saved([&] {
            Prefs::SetLastPosition({from.x, 0.3f, from.z});
            Prefs::SetLastRotation(LookRotation(-across));
        });
    }
};

// Driving into a building is a crash: the truck stops against it and loses condition.
TEST_F(CrashTest, HittingABuildingStopsTheTruckAndCostsCondition) {
    ParkFacing("Map/Cities/Berlin/Buildings/Building2");
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    const Vector3 start = Truck()->transform().position();
    auto* gauge = GameObject::Find("UI/DashBoard/TruckDamage/Radial")->GetComponent<Image>();
    ASSERT_FLOAT_EQ(gauge->fillAmount(), 1);
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Kmh() > 25; }, 30)) << Kmh();
    EXPECT_TRUE(RunUntil([&] { return gauge->fillAmount() < 1; }, 20))
        << "drove " << glm::length(Truck()->transform().position() - start) << " m at " << Kmh();
    Release(Control::Gas);
    Seconds(2);
    EXPECT_LT(Kmh(), 5) << "the building stopped the truck";
    EXPECT_LT(glm::length(Truck()->transform().position() - start), 45) << "not through it";
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), gauge->fillAmount());
}

}  // namespace
}  // namespace lh::test
