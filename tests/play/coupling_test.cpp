#include "engine/ui/image.hpp"
#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

// A job taken in Berlin: its trailer waits at the depot's trailer spawn, and the truck was
// left 14 m straight in front of it, as a player lines up to back under it.
class CouplingTest : public PlayFixture {
  protected:
    void TakeJobAndLineUp(float metresInFront = 14) {
        Saved([] {
            Prefs::Job::SetJobID(3);
            Prefs::Job::SetName("CurtainSide");
            Prefs::Job::SetFrom("Berlin");
            Prefs::Job::SetTo("Leipzig");
            Prefs::Job::SetReward(2500);
            Prefs::Job::SetKm(190);
            Prefs::SetIsTrailerContacted(false);
            Prefs::SetCurrentCity("Berlin");
        });
        StartGame();
        Frames(2);
        GameObject* spawn = FindIncludingHidden("Areas/SpawnPoints/Berlin/TrailerSpawn");
        ASSERT_NE(spawn, nullptr);
        const Vector3 at = spawn->transform().position();
        const Quaternion facing = spawn->transform().rotation();
        StopGame();
        Saved([&] {
            const Vector3 truck = at + facing * Vector3(0, 0, metresInFront);
            Prefs::SetLastPosition({truck.x, 0.3f, truck.z});
            Prefs::SetLastRotation(facing);
        });
    }
    // Backs straight under the trailer until the couple button shows, then presses it.
    bool BackUnderAndCouple() {
        Press(Control::Gear);  // reverse
        Hold(Control::Gas);
        const bool offered = RunUntil([] { return Shown("UI/Controls/ConnectTrailer"); }, 20);
        Release(Control::Gas);
        Hold(Control::Brake);
        RunUntil([] { return Kmh() < 0.5f; }, 10);
        Release(Control::Brake);
        if (!offered) return false;
        Press(Control::Couple);
        Press(Control::Gear);  // forward again
        return Prefs::IsTrailerContacted();
    }
    // How closely the guide arrow points at an object, seen from above (1 straight at it).
    static float ArrowAim(const char* target) {
        const Transform& arrow = GameObject::Find("Truck/Arrow")->transform();
        Vector3 to = FindIncludingHidden(target)->transform().position() - arrow.position();
        to.y = 0;
        Vector3 forward = arrow.rotation() * kForward;
        forward.y = 0;
        return glm::dot(glm::normalize(to), glm::normalize(forward));
    }
    static float Fuel() {
        return GameObject::Find("UI/DashBoard/Fuel/Radial")->GetComponent<Image>()->fillAmount();
    }
    bool ReachKmh(float kmh, float seconds) {
        Hold(Control::Gas);
        const bool reached = RunUntil([&] { return Kmh() >= kmh; }, seconds);
        Release(Control::Gas);
        return reached;
    }
};

TEST_F(CouplingTest, CoupledRigReachesSixtyBeforeAndAfterARestart) {
    TakeJobAndLineUp();
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    const float fuelBefore = Fuel();
    ASSERT_TRUE(BackUnderAndCouple());
    EXPECT_NEAR(Fuel(), fuelBefore, 0.002f) << "coupling neither fills nor drains the tank";
    EXPECT_TRUE(ReachKmh(60, 90)) << Kmh();

    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    ASSERT_NE(FindCoupledTrailer(), nullptr);
    EXPECT_TRUE(ReachKmh(60, 90)) << "a trailer restored coupled rolls freely: " << Kmh();
}

// Away from the pick-up the arrow over the cab points at the waiting trailer; once coupled it
// points at the destination depot.
TEST_F(CouplingTest, TheGuideArrowLeadsToTheTrailerThenTheDestination) {
    TakeJobAndLineUp(120);
    StartGame();
    Frames(1);
    ASSERT_TRUE(StartEngineAndWait());
    ASSERT_TRUE(Shown("Truck/Arrow"));
    EXPECT_GT(ArrowAim("Truck/CurtainSide"), 0.99f);
    const Vector3 cab =
        DescendantByPath(&Truck()->gameObject(), "Chassis/Head")->transform().position();
    EXPECT_LT(
        glm::length(Vector2(GameObject::Find("Truck/Arrow")->transform().position().x - cab.x,
                            GameObject::Find("Truck/Arrow")->transform().position().z - cab.z)),
        0.5f)
        << "over the cab";

    StopGame();
    TakeJobAndLineUp();
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    ASSERT_TRUE(BackUnderAndCouple());
    Frames(2);
    ASSERT_TRUE(Shown("Truck/Arrow"));
    EXPECT_GT(ArrowAim("Areas/DeliverAreas/Leipzig"), 0.99f);
}

}  // namespace
}  // namespace lh::test
