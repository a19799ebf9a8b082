#include <cmath>
#include <string>

#include "game/common/scene_lookup.hpp"
#include "game/save/prefs.hpp"
#include "platform/spline/spline.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"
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

// Where a lane point sits on a motorway piece: its distance right of the piece's centre line,
// seen along the lane's way; false if the piece's asphalt does not hold it.
bool OffsetOnPiece(const Transform& piece, const Vector3& point, const Vector3& laneRight,
                   float& offset) {
    const Vector3 local = piece.InverseTransformPoint(point);
    if (std::abs(local.x) > 0.5f || std::abs(local.z) > 0.5f) return false;
    const Vector3 across = piece.right();
    offset = local.x * piece.lossyScale().x * (glm::dot(across, laneRight) >= 0 ? 1.0f : -1.0f);
    return true;
}

// Every car drives where the player sees a lane: on a road's asphalt, in the right-hand lane
// of its way (3 m right of the centre line), along the whole road, bends included.
TEST_F(TrafficTest, EveryLaneKeepsToItsOwnSideOfTheAsphalt) {
    StartGame();
    Frames(1);
    GameObject* map = FindIncludingHidden("Map");
    ASSERT_NE(map, nullptr);
    int roads = 0;
    for (Transform* section : map->transform().children()) {
        const std::string name = section->gameObject().name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, "Road") != 0) continue;
        GameObject* pieces = DescendantByPath(&section->gameObject(), "Motorway");
        GameObject* lanes = DescendantByPath(&section->gameObject(), "Traffic");
        ASSERT_TRUE(pieces && lanes) << name;
        TrafficRoad* road = lanes->GetComponent<TrafficRoad>();
        ASSERT_TRUE(road && road->spline()) << name;
        ++roads;
        const float length = road->spline()->length();
        for (int lane = 0; lane < road->laneCount(); ++lane) {
            float worst = 0;
            float worstAt = 0;
            for (float s = 0; s <= length; s += 4) {
                Vector3 at;
                Quaternion facing;
                road->LanePose(lane, s, at, facing);
                const Vector3 right = road->LaneRight(lane, s);
                float best = 1e9f;
                for (Transform* piece : pieces->transform().children()) {
                    float offset = 0;
                    if (OffsetOnPiece(*piece, at, right, offset))
                        best = std::min(best, std::abs(offset - 3.0f));
                }
                if (best > worst) worst = best, worstAt = s;
            }
            EXPECT_LE(worst, 1.5f) << name << " lane " << lane << " strays " << worst
                                   << " m from its lane centre (or off the asphalt) at " << worstAt
                                   << " m of " << length;
        }
    }
    EXPECT_GT(roads, 0);
}

}  // namespace
}  // namespace lh::test
