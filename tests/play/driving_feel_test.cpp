#include <algorithm>
#include <cmath>
#include <vector>

#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

// Open, level country east of Berlin: no road, town or tree for well over a kilometre south.
constexpr Vector3 kOpenCountry{2200, 0.3f, 3500};

class DrivingFeelTest : public PlayFixture {
  protected:
    void StartAt(const Vector3& at, const Vector3& facing) {
        Saved([&] {
            Prefs::SetLastPosition(at);
            Prefs::SetLastRotation(LookRotation(facing));
        });
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
    }
    void StartInOpenCountry() { StartAt(kOpenCountry, {0, 0, -1}); }
    bool Accelerate(float kmh, float seconds) {
        Hold(Control::Gas);
        const bool reached = RunUntil([&] { return Kmh() >= kmh; }, seconds);
        Release(Control::Gas);
        return reached;
    }
};

// Cruise control set at about 80 holds it within 3 km/h for a minute on level ground.
TEST_F(DrivingFeelTest, CruiseControlHoldsItsSpeed) {
    StartInOpenCountry();
    ASSERT_TRUE(Accelerate(82, 40));
    Press(Control::CruiseControl);
    ASSERT_TRUE(Truck()->isCCOn);
    const float set = Kmh();
    Seconds(6);
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Seconds(1);
        lo = std::min(lo, Kmh());
        hi = std::max(hi, Kmh());
    }
    EXPECT_TRUE(Truck()->isCCOn);
    EXPECT_GT(lo, set - 3) << "set at " << set;
    EXPECT_LT(hi, set + 3) << "set at " << set;
}

// Pulling away through the box: the revs climb to a shift point between 1,700 and 2,200
// rpm, each change is quick, and lifting off slows the truck noticeably.
TEST_F(DrivingFeelTest, TheBoxShiftsLikeATrucksAndTheEngineBrakes) {
    StartInOpenCountry();
    EXPECT_NEAR(Truck()->engineRPM, 600, 50) << "idle";
    Hold(Control::Gas);
    std::vector<float> shiftRpm;
    int lastGear = Truck()->currentGear;
    float peak = 0, neutral = 0, longestNeutral = 0;
    RunUntil(
        [&] {
            VehicleController* t = Truck();
            if (t->changingGear) {
                neutral += kDt;
                longestNeutral = std::max(longestNeutral, neutral);
            } else {
                neutral = 0;
            }
            if (!t->changingGear) peak = std::max(peak, t->engineRPM);
            if (t->currentGear != lastGear) {
                shiftRpm.push_back(peak);
                peak = 0;
                lastGear = t->currentGear;
            }
            return Kmh() > 85;
        },
        60);
    Release(Control::Gas);

    ASSERT_GE(shiftRpm.size(), 4u);
    for (const float rpm : shiftRpm) {
        EXPECT_GT(rpm, 1700);
        EXPECT_LT(rpm, 2200);
    }
    EXPECT_LE(longestNeutral, 0.3f) << "a change leaves the box in neutral only briefly";

    const float before = Kmh();
    Seconds(3);
    EXPECT_GT(before - Kmh(), 3) << "coasting in gear slows the truck";

    // Braking down: the box steps down one or two gears at a time.
    Hold(Control::Brake);
    int gear = Truck()->currentGear;
    RunUntil(
        [&] {
            const int now = Truck()->currentGear;
            EXPECT_LE(gear - now, 2) << "from " << gear << " to " << now;
            gear = now;
            return Kmh() < 1;
        },
        30);
    Release(Control::Brake);
}

// Reverse selected and no pedal: the truck stands.
TEST_F(DrivingFeelTest, InReverseWithoutAPedalTheTruckStands) {
    StartInOpenCountry();
    Press(Control::Gear);
    Seconds(3);
    EXPECT_EQ(Truck()->direction, -1);
    EXPECT_LT(std::abs(Truck()->forwardSpeed()), 0.3f);
    Hold(Control::Gas);
    Seconds(3);
    EXPECT_LT(Truck()->forwardSpeed(), -3) << "the gas backs it up";
}

// Grass holds a truck back: it gathers speed more slowly than on the motorway.
TEST_F(DrivingFeelTest, GrassIsSlowerThanAsphalt) {
    StartGame();
    Frames(2);
    const Vector3 a =
        FindIncludingHidden("Map/BerlinLeipzigRoad/Traffic/3")->transform().position();
    const Vector3 b =
        FindIncludingHidden("Map/BerlinLeipzigRoad/Traffic/4")->transform().position();
    StopGame();
    const auto speedAfter = [&](const Vector3& at, const Vector3& facing) {
        StartAt(at, facing);
        Hold(Control::Gas);
        Seconds(8);
        Release(Control::Gas);
        const float kmh = Kmh();
        StopGame();
        return kmh;
    };
    // In the right-hand lane, clear of the oncoming traffic.
    const Vector3 way = glm::normalize(b - a);
    const Vector3 lane = a + 3.0f * Vector3(way.z, 0, -way.x);
    const float road = speedAfter({lane.x, 0.3f, lane.z}, way);
    const float grass = speedAfter(kOpenCountry, {0, 0, -1});
    EXPECT_LT(grass, road - 5) << "road " << road << " grass " << grass;
}

}  // namespace
}  // namespace lh::test
