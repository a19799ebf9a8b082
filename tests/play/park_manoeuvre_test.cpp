// The parking manoeuvre in the real game beyond the gate start: backed straight in from the
// street, as a player who turned round outside would; and, with nothing to park, a clear
// failure that holds the brakes rather than a guess.
#include <string>

#include "app/longhaul/autopilot/control_driver.hpp"
#include "app/longhaul/autopilot/park_manoeuvre.hpp"
#include "engine/core/random.hpp"
#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

class ParkManoeuvrePlay : public PlayFixture {
  protected:
    void SaveCoupledJobTo(const char* depot) {
        Saved([&] {
            Prefs::SetFirstRun(false);
            Prefs::SetTruckBought("Renault");
            Prefs::SetTruckBought("Overweight");
            Prefs::Job::SetJobID(3);
            Prefs::Job::SetName("Overweight");
            Prefs::Job::SetFrom("Berlin");
            Prefs::Job::SetTo(depot);
            Prefs::Job::SetReward(1500);
            Prefs::Job::SetKm(80);
            Prefs::SetIsTrailerContacted(true);
        });
    }
    // Runs the manoeuvre to its end; the frames it took.
    int Park(app::ParkManoeuvre& park) {
        app::ControlDriver driver(player());
        park.Begin(app::LookAtRig(), app::LookAtSpot());
        int frames = 0;
        RunUntil(
            [&] {
                const app::RigView rig = app::LookAtRig();
                driver.Drive(park.Step(rig, kDt), rig);
                ++frames;
                return park.state() != app::ParkManoeuvre::State::Driving;
            },
            app::ParkManoeuvre::kTimeLimit + 10);
        driver.LetGo();
        return frames;
    }
};

// On the street before Munich's gate, facing away with the trailer towards the yard: already
// in line, so the rig backs the whole way in without driving forward first.
TEST_F(ParkManoeuvrePlay, BacksStraightInFromTheStreet) {
    SaveCoupledJobTo("Munich");
    StartGame();
    Frames(2);
    GameObject* yard = FindIncludingHidden("Areas/DeliverAreas/Munich");
    ASSERT_NE(yard, nullptr);
    const Quaternion inward = yard->transform().rotation();
    const Vector3 in = inward * Vector3(0, 0, 1);
    const Vector3 at = yard->transform().position() - in * 62.0f;  // the truck 22 m outside
    StopGame();
    Saved([&] {
        Prefs::SetLastPosition({at.x, 0.3f, at.z});
        Prefs::SetLastRotation(inward * Euler(0, 180, 0));
        Prefs::SetLastTrailerRotation(inward * Euler(0, 180, 0));
    });
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());

    app::ParkManoeuvre park;
    Park(park);
    EXPECT_EQ(park.state(), app::ParkManoeuvre::State::Done) << park.failure();
    EXPECT_TRUE(park.controller()->plan().forward.empty()) << "no forward leg was needed";
    EXPECT_EQ(park.controller()->pullUps(), 0);
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_EQ(app::LookAtRig().gear, -1);
}

// Fixed steps, no clock, the same seed: the same start backs in the same way, to the frame
// and the millimetre, on every run.
TEST_F(ParkManoeuvrePlay, BackingIsTheSameOnEveryRun) {
    StartGame();
    Frames(2);
    GameObject* yard = FindIncludingHidden("Areas/DeliverAreas/Vienna");
    ASSERT_NE(yard, nullptr);
    const Quaternion inward = yard->transform().rotation();
    const Vector3 at = yard->transform().position() - inward * Vector3(0, 0, 46);
    StopGame();
    int frames[2] = {0, 0};
    Vector3 parked[2];
    for (int run = 0; run < 2; ++run) {
        SaveCoupledJobTo("Vienna");
        Saved([&] {
            Prefs::SetLastPosition({at.x, 0.3f, at.z});
            Prefs::SetLastRotation(inward);
            Prefs::SetLastTrailerRotation(inward);
        });
        Random::InitState(26);  // the game's own draws (intro camera, sounds, traffic) alike
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
        app::ParkManoeuvre park;
        frames[run] = Park(park);
        ASSERT_EQ(park.state(), app::ParkManoeuvre::State::Done) << park.failure();
        parked[run] = app::LookAtRig().trailerPosition;
        StopGame();
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(parked[0], parked[1]);
}

// As the road brings the rig in: in the entry lane, at an angle, still rolling.
struct Arrival {
    const char* name;
    float lane;     // metres right of the gate's middle
    float angle;    // degrees, + turned right
    float rollKmh;  // speed when the manoeuvre takes over
};

class ParkArrivals : public ParkManoeuvrePlay, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ParkArrivals, BacksInFromHowTheRoadBringsTheRig) {
    const Arrival& a = GetParam();
    SaveCoupledJobTo("Frankfurt");
    StartGame();
    Frames(2);
    GameObject* yard = FindIncludingHidden("Areas/DeliverAreas/Frankfurt");
    ASSERT_NE(yard, nullptr);
    const Quaternion inward = yard->transform().rotation();
    const Quaternion heading = inward * Euler(0, a.angle, 0);
    // Far enough out to get up to speed before the gate.
    const float out = 46 + a.rollKmh * 1.5f;
    const Vector3 at = yard->transform().position() + inward * Vector3(a.lane, 0, -out);
    StopGame();
    Saved([&] {
        Prefs::SetLastPosition({at.x, 0.3f, at.z});
        Prefs::SetLastRotation(heading);
        Prefs::SetLastTrailerRotation(heading);
    });
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    if (a.rollKmh > 0) {
        app::ControlDriver driver(player());
        ASSERT_TRUE(RunUntil(
            [&] {
                const app::RigView rig = app::LookAtRig();
                driver.Drive({.gas = 0.7f}, rig);
                return rig.speedKmh >= a.rollKmh;
            },
            30));
    }
    app::ParkManoeuvre park;
    Park(park);
    EXPECT_EQ(park.state(), app::ParkManoeuvre::State::Done) << park.failure();
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_EQ(app::LookAtRig().gear, -1);
}

constexpr Arrival kArrivals[] = {
    {"EntryLane", 3, 0, 0},
    {"AngledLeft", -2, -20, 0},
    {"AngledRight", 3, 25, 0},
    {"RollingInAt20", 3, 0, 20},
};
INSTANTIATE_TEST_SUITE_P(Arrivals, ParkArrivals, ::testing::ValuesIn(kArrivals),
                         [](const auto& p) { return std::string(p.param.name); });

// At Berlin's depot with no job there is no spot: the manoeuvre says so and holds the rig.
TEST_F(ParkManoeuvrePlay, WithoutAJobItFailsClearlyAndHoldsTheBrakes) {
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    app::ParkManoeuvre park;
    park.Begin(app::LookAtRig(), app::LookAtSpot());
    EXPECT_EQ(park.state(), app::ParkManoeuvre::State::Failed);
    EXPECT_EQ(park.failure(), "no park spot for the job");
    const app::DriveCommand command = park.Step(app::LookAtRig(), kDt);
    EXPECT_EQ(command.gas, 0);
    EXPECT_EQ(command.brake, 1);
    EXPECT_TRUE(park.wantsAutoPark());
}

}  // namespace
}  // namespace lh::test
