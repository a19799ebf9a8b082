#include <gtest/gtest.h>

#include <cmath>

#include "platform/traffic/traffic_car.hpp"
#include "platform/traffic/traffic_road.hpp"
#include "traffic_fixture.hpp"

namespace lh {
namespace {

class TrafficLaneTest : public test::TrafficFixture {};

TEST_F(TrafficLaneTest, LaneOffsetsKeepRightOfTheDrivingDirection) {
    struct Case {
        int forward, backward, lane;
        int direction;
        float offset;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 1.75f},  {1, 1, 1, -1, 1.75f}, {2, 2, 1, 1, 5.25f}, {2, 2, 3, -1, 5.25f},
        {2, 0, 0, 1, -1.75f}, {2, 0, 1, 1, 1.75f},  {1, 0, 0, 1, 0.0f},  {0, 1, 0, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << "+" << c.backward << " lane " << c.lane);
        TrafficRoad* road = MakeStraightRoad(100, c.forward, c.backward);
        EXPECT_EQ(road->LaneDirection(c.lane), c.direction);
        EXPECT_NEAR(road->LaneOffset(c.lane), c.offset, 1e-5f);
    }
}

// On a left-hand bend the right side is the outside: a car's distance from the bend's centre
// tells which side of the line it drives on, independent of the road's own lane maths.
TEST_F(TrafficLaneTest, FollowsItsLaneAroundABend) {
    constexpr float kRadius = 200;
    struct Case {
        int forward, backward, lane;
        float start;
        float radiusFromCentre;
    };
    const Case cases[] = {
        {1, 1, 0, 5, kRadius + 1.75f},    // outside, driving along the spline
        {1, 1, 1, 300, kRadius - 1.75f},  // inside, driving back
        {2, 0, 0, 5, kRadius - 1.75f},    // one-way, left lane
        {2, 0, 1, 5, kRadius + 1.75f},    // one-way, right lane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << "+" << c.backward << " lane " << c.lane);
        TrafficRoad* road = MakeArcRoad(kRadius, c.forward, c.backward);
        TrafficCar* car = MakeCar(*road, c.lane, c.start, 20, 90);
        const float start = car->distance();
        for (int frame = 0; frame < 400 && car->road(); ++frame) {
            Step(kStep);
            const Vector3 p = car->transform().position();
            ASSERT_NEAR(std::hypot(p.x, p.z), c.radiusFromCentre, 0.25f) << "frame " << frame;
            // Facing along the lane: forward is tangent to the circle.
            const Vector3 f = car->transform().rotation() * kForward;
            ASSERT_NEAR(f.x * p.x + f.z * p.z, 0, 0.05f * std::hypot(p.x, p.z));
        }
        EXPECT_GT((car->distance() - start) * static_cast<float>(car->direction()), 100);
        Destroy(&road->gameObject());
        Destroy(&car->gameObject());
        Step(kStep);
    }
}

TEST_F(TrafficLaneTest, LeavesTheMapAtTheRoadsEnd) {
    TrafficRoad* road = MakeStraightRoad(60);
    TrafficCar* car = MakeCar(*road, 0, 40, 25);
    Step(kStep, 100);
    EXPECT_FALSE(car->gameObject().activeSelf());
    EXPECT_EQ(car->road(), nullptr);
    for (const auto& c : road->cars()) EXPECT_FALSE(c);
}

TEST_F(TrafficLaneTest, RefusesALaneTheRoadDoesNotHave) {
    TrafficRoad* road = MakeStraightRoad(100, 1, 0);
    GameObject* obj = Make("Car");
    auto* car = obj->AddComponent<TrafficCar>();
    EXPECT_FALSE(car->PlaceOnLane(*road, 1, 10));
    EXPECT_FALSE(car->PlaceOnLane(*road, -1, 10));
    EXPECT_EQ(car->road(), nullptr);
}

}  // namespace
}  // namespace lh
