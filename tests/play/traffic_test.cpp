#include "game/save/prefs.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_spawner.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

class TrafficTest : public PlayFixture {
  protected:
    // Saves the truck on the Berlin-Leipzig motorway, along the road, as a player who
    // stopped there would have left it.
    void ParkOnTheMotorway() {
        StartGame();
        Frames(2);
        GameObject* a = FindIncludingHidden("Map/BerlinLeipzigRoad/Traffic/3");
        GameObject* b = FindIncludingHidden("Map/BerlinLeipzigRoad/Traffic/4");
        ASSERT_TRUE(a && b);
        const Vector3 from = a->transform().position(), to = b->transform().position();
        StopGame();
        Saved([&] {
            Prefs::SetLastPosition({from.x + 6, 0.3f, from.z});
            Prefs::SetLastRotation(LookRotation(glm::normalize(to - from)));
        });
    }
    static int CarsWithin(float metres) {
        GameObject* container = GameObject::Find(TrafficSpawner::kContainerName);
        if (!container) return 0;
        const Vector3 here = Truck()->transform().position();
        int n = 0;
        for (TrafficCar* car : container->GetComponentsInChildren<TrafficCar>()) {
            if (glm::length(car->transform().position() - here) < metres) ++n;
        }
        return n;
    }
};

TEST_F(TrafficTest, CarsDriveOnTheMotorwayAroundTheTruck) {
    ParkOnTheMotorway();
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    Seconds(20);
    EXPECT_GE(CarsWithin(300), 5);
}

}  // namespace
}  // namespace lh::test
