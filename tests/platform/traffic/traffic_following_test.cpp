/*
 * Drives cars along straight roads and checks that each one yields to what is ahead in its own
 * lane, be it another car or the player's volume, and to nothing else. A car is placed with a
 * lane, a distance and a speed, then the scene is stepped at a fixed rate while gap, speed and
 * position are read. Gaps are measured between bumpers, so the front and rear extents enter the
 * sums. Cases in one test share a scene and clear their objects before the next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "traffic_fixture.hpp"

namespace lh {
namespace {

class TrafficFollowingTest : public test::TrafficFixture {};

TEST_F(TrafficFollowingTest, NeverCloserThanTheMinimumGapToASlowerCar) {
    struct Case {
        const char* name;
        float leaderKmh;
        bool leaderTrailer;
        float startGap;
        float followerSpeed;  // m/s
    };
    // The last row is the hard one: 25 m/s against a leader at 30 / 3.6 = 8.3 m/s closes at 16.7
    // m/s, which would use up the 8 m in about half a second.
    const Case cases[] = {
        {"slow car far ahead", 30, false, 120, 27},
        {"crawling car", 1, false, 120, 27},
        {"truck with trailer", 40, true, 120, 27},
        {"cut in close at speed", 30, false, 8, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrafficRoad* road = MakeStraightRoad(3000);
        TrafficCar* follower = MakeCar(*road, 0, 20, c.followerSpeed, 110);
        GameObject* leaderObj = Make("Leader");
        auto* leader = leaderObj->AddComponent<TrafficCar>();
        leader->maxSpeed = c.leaderKmh;
        if (c.leaderTrailer) {
            // Set before rearExtent() is read below, so that any length the trailer adds is part
            // of the start gap.
            leader->hasTrailer = true;
            leader->trailer = Make("Trailer", leaderObj);
        }
        // Distances refer to a point inside each car, so both extents are added to make the gap
        // between bumpers equal startGap.
        const float leaderAt = 20 + follower->frontExtent() + leader->rearExtent() + c.startGap;
        ASSERT_TRUE(leader->PlaceOnLane(*road, 0, leaderAt, c.leaderKmh / 3.6f));
        float closest = Gap(*follower, *leader);
        for (int frame = 0; frame < 3000; ++frame) {
            Step(kStep);
            closest = std::min(closest, Gap(*follower, *leader));
            ASSERT_GE(Gap(*follower, *leader), follower->minGap - 1e-3f) << "frame " << frame;
        }
        // Settled behind it at its speed, not stuck far back.
        EXPECT_NEAR(follower->speed(), leader->speed(), 0.3f);
        // The settled gap may exceed the minimum by one and a half times the headway distance,
        // which is speed times timeHeadway, plus 2 m. Behind a crawling leader that leaves little
        // beyond minGap.
        EXPECT_LT(Gap(*follower, *leader),
                  follower->minGap + 1.5f * leader->speed() * follower->timeHeadway + 2);
        // Leftover cars and roads must not reach the next case; the extra step lets the
        // destruction take effect.
        Destroy(&road->gameObject());
        Destroy(&follower->gameObject());
        Destroy(leaderObj);
        Step(kStep);
    }
}

TEST_F(TrafficFollowingTest, CarsOnOtherLanesDoNotHoldItUp) {
    // Lanes 0 and 1 run forward and lane 2 is the single backward one.
    TrafficRoad* road = MakeStraightRoad(2000, 2, 1);
    TrafficCar* car = MakeCar(*road, 1, 20, 20, 90);
    MakeCar(*road, 0, 40, 0, 1);  // slow car on the next lane, same way
    MakeCar(*road, 2, 60, 0, 1);  // oncoming lane
    Step(kStep, 500);
    EXPECT_NEAR(car->speed(), 90 / 3.6f, 1.0f);
}

// A car placed again on another lane of the same road (as the spawner reuses cars) is
// ahead of those on its new lane and no longer of those on its old one.
TEST_F(TrafficFollowingTest, ACarMovedToAnotherLaneHoldsUpThatLaneOnly) {
    TrafficRoad* road = MakeStraightRoad(2000, 2, 0);
    TrafficCar* onOld = MakeCar(*road, 0, 20, 20, 90);
    TrafficCar* onNew = MakeCar(*road, 1, 20, 20, 90);
    TrafficCar* slow = MakeCar(*road, 0, 60, 0, 1);
    float gap = 0, leaderSpeed = 0;
    ASSERT_TRUE(onOld->FindLeader(gap, leaderSpeed));
    EXPECT_FALSE(onNew->FindLeader(gap, leaderSpeed));

    ASSERT_TRUE(slow->PlaceOnLane(*road, 1, 60, 0));
    // No frame is stepped between the move and these queries, so the change has to show on both
    // lanes at once.
    EXPECT_FALSE(onOld->FindLeader(gap, leaderSpeed));
    ASSERT_TRUE(onNew->FindLeader(gap, leaderSpeed));
    // The cars stand at 60 and 20, so 40 separates their reference points before the extents come
    // off.
    EXPECT_NEAR(gap, 40 - onNew->frontExtent() - slow->rearExtent(), 1e-3f);
    Step(kStep, 500);
    EXPECT_NEAR(onOld->speed(), 90 / 3.6f, 1.0f);
    EXPECT_LT(onNew->speed(), 2.0f);
}

class TrafficPlayerTest : public test::TrafficFixture {
  protected:
    // The player's traffic volume standing on the road, `sideways` off the lane-0 centre.
    GameObject* PlacePlayer(TrafficRoad& road, float along, float sideways) {
        GameObject* p = Make("PlayerTraffic");
        p->tag = "PlayerTraffic";
        Vector3 pos;
        Quaternion rot;
        road.LanePose(0, along, pos, rot);
        // Positive offsets go to the right of the direction of travel, negative ones towards the
        // oncoming lane.
        p->transform().SetPosition(pos + road.LaneRight(0, along) * sideways);
        return p;
    }
};

TEST_F(TrafficPlayerTest, BrakesForThePlayerInItsLaneOnly) {
    struct Case {
        const char* name;
        float playerAt;
        float sideways;
        bool playerShown;
        bool stops;
    };
    // An offset of 1.5 m still blocks the lane, while -3.5 m is a full lane away. The car starts
    // at 20, so a player at 5 is already behind it.
    const Case cases[] = {
        {"in the lane ahead", 200, 0, true, true},
        {"half across the lane", 200, 1.5f, true, true},
        {"on the oncoming lane", 200, -3.5f, true, false},
        {"behind", 5, 0, true, false},
        {"hidden", 200, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrafficRoad* road = MakeStraightRoad(1000);
        GameObject* player = PlacePlayer(*road, c.playerAt, c.sideways);
        player->SetActive(c.playerShown);
        TrafficCar* car = MakeCar(*road, 0, 20, 22, 90);
        car->player = player;
        // The player takes up playerRadius around its position, and the car's front must stay
        // minGap short of the near edge.
        const float frontToPlayer = c.playerAt - car->playerRadius;
        for (int frame = 0; frame < 1500; ++frame) {
            Step(kStep);
            if (c.stops) {
                ASSERT_LE(car->distance() + car->frontExtent(),
                          frontToPlayer - car->minGap + 0.05f);
            }
        }
        if (c.stops) {
            EXPECT_LT(car->speed(), 0.05f);
            EXPECT_GT(car->distance(), c.playerAt - 40);  // it drove up, it did not stop early
        } else {
            // A free car covers at least 660 m in these 30 seconds at 22 m/s or more, well past
            // the mark and still short of the road's end.
            EXPECT_GT(car->distance(), c.playerAt + 50);
        }
        Destroy(&road->gameObject());
        Destroy(player);
        Destroy(&car->gameObject());
        Step(kStep);
    }
}

TEST_F(TrafficPlayerTest, DrivesOnOnceThePlayerHasGone) {
    TrafficRoad* road = MakeStraightRoad(1000);
    GameObject* player = PlacePlayer(*road, 150, 0);
    TrafficCar* car = MakeCar(*road, 0, 20, 22, 90);
    car->player = player;
    Step(kStep, 800);
    ASSERT_LT(car->speed(), 0.05f);
    // The test does not clear car->player. The handle has to read empty by itself once the object
    // is gone, and that frees the car; 300 frames give it 6 seconds to pull away from rest.
    Destroy(player);
    Step(kStep, 300);
    EXPECT_GT(car->speed(), 10);
    EXPECT_FALSE(car->player);
}

}  // namespace
}  // namespace lh
