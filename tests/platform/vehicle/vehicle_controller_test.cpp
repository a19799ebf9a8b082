/*
 * Drives the controller's timed routines by stepping the scene by hand and reading its public
 * state between steps. The fixture gives the truck four silent audio sources and collects error
 * lines from the log, so a case can check sounds and refusals as well as flags. Engine cases
 * follow the start-up, the stop and the choice of engine loop; gear cases request a change, step
 * past the clutch delay and compare gear and direction. With no physics the truck never moves, so
 * the revs can be watched at zero speed.
 */
#include "platform/vehicle/vehicle_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/scene_fixture.hpp"

namespace lh {
namespace {

// The controller's routines, on a truck object without physics: timings and gearbox only.
class VehicleControllerTest : public test::SceneFixture {
  protected:
    // Four of these frames make exactly 1 s and eight make 2 s, the two moments the start-up cases
    // look at.
    static constexpr float kFrame = 0.25f;  // exact in binary, so waits end on a frame

    VehicleControllerTest() {
        GameObject* root = Make("Renault");
        GameObject* sounds = Make("Sounds", root);
        for (const char* name : {"EngineStart", "EngineStop", "Engine", "EngineInside"}) {
            auto* source = Make(name, sounds)->AddComponent<AudioSource>();
            // With this off, isPlaying() turns true only once something has started the source
            // explicitly.
            source->playOnAwake = false;
            source->clip = std::make_shared<AudioClip>(name, std::vector<float>(44100, 0.0f));
        }
        controller = root->AddComponent<VehicleController>();
        errors.clear();
        // The sink captures this fixture and writes to its vector, so it must not outlive the
        // fixture; the destructor puts the previous sink back.
        previousSink = Log::SetSink([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) errors.emplace_back(line);
        });
    }
    ~VehicleControllerTest() override { Log::SetSink(previousSink); }

    AudioSource* Sound(VehicleSounds::Id id) { return controller->sounds.source(id); }
    void Frames(int n) { Step(kFrame, n); }

    VehicleController* controller = nullptr;
    std::vector<std::string> errors;
    Log::Sink previousSink;
};

// Two flags overlap here: engineRunning turns true at 1 s, while engineStarting holds until 2 s. A
// call in between is ignored even though the engine already runs, where it would otherwise stop
// it.
TEST_F(VehicleControllerTest, EngineRunsOneSecondAfterTheStartAndIgnoresASecondCall) {
    controller->KillOrStartEngine();
    EXPECT_TRUE(controller->engineStarting());
    EXPECT_FALSE(controller->engineRunning);
    EXPECT_TRUE(Sound(VehicleSounds::kEngineStart)->isPlaying());
    Frames(2);                        // 0.5 s
    controller->KillOrStartEngine();  // during the start-up: nothing
    EXPECT_TRUE(controller->engineStarting());
    Frames(1);  // 0.75 s
    EXPECT_FALSE(controller->engineRunning);
    Frames(1);  // 1 s
    EXPECT_TRUE(controller->engineRunning);
    controller->KillOrStartEngine();  // running but still starting: nothing either
    EXPECT_TRUE(controller->engineRunning);
    Frames(3);  // 1.75 s
    EXPECT_TRUE(controller->engineStarting());
    Frames(1);  // 2 s: the start-up is over
    EXPECT_FALSE(controller->engineStarting());
    EXPECT_TRUE(controller->engineRunning);
}

// No frame passes between the call and the checks, so the stop has to happen inside
// KillOrStartEngine itself.
TEST_F(VehicleControllerTest, RunningEngineStopsAtOnceWithItsSound) {
    controller->engineRunning = true;  // put on the road running
    controller->KillOrStartEngine();
    EXPECT_FALSE(controller->engineRunning);
    EXPECT_FALSE(controller->engineStarting());
    EXPECT_TRUE(Sound(VehicleSounds::kEngineStop)->isPlaying());
    controller->KillOrStartEngine();  // and starts again
    EXPECT_TRUE(controller->engineStarting());
}

TEST_F(VehicleControllerTest, RewardedStartSkipsTheStartSound) {
    controller->KillOrStartEngine(true);
    EXPECT_TRUE(controller->engineStarting());
    EXPECT_FALSE(Sound(VehicleSounds::kEngineStart)->isPlaying());
    Frames(4);
    EXPECT_TRUE(controller->engineRunning);
}

// The start is cut off at 0.25 s. If engineStarting survived the disabling, the next
// KillOrStartEngine would be ignored as a repeated call and the engine would never run.
TEST_F(VehicleControllerTest, DisablingDuringTheStartUpDoesNotJamTheEngine) {
    controller->KillOrStartEngine();
    Frames(1);
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    EXPECT_FALSE(controller->engineStarting());
    controller->KillOrStartEngine();
    Frames(4);
    EXPECT_TRUE(controller->engineRunning);
}

TEST_F(VehicleControllerTest, EngineLoopFollowsTheCameraAndTheRevs) {
    AudioSource* outside = Sound(VehicleSounds::kEngine);
    AudioSource* cab = Sound(VehicleSounds::kEngineInside);
    Step(0.02f);
    EXPECT_FALSE(outside->isPlaying());  // engine off: silent
    controller->engineRunning = true;
    Step(0.02f, 10);
    EXPECT_TRUE(outside->isPlaying());
    EXPECT_FALSE(cab->isPlaying());
    // Taken from the outside source but compared below with the cab's, so the two loops must share
    // one pitch scale at idle.
    const float idlePitch = outside->pitch;
    controller->isInterior = true;  // the camera went into the cab
    Step(0.02f);
    EXPECT_FALSE(outside->isPlaying());
    EXPECT_TRUE(cab->isPlaying());
    controller->gasInput = 1;  // standing, the slipping clutch lets the revs rise
    Step(0.02f, 50);
    EXPECT_GT(cab->pitch, idlePitch);
    // The engine is running, so this call stops it; the loops are checked one frame later.
    controller->KillOrStartEngine();
    Step(0.02f);
    EXPECT_FALSE(cab->isPlaying());
    EXPECT_FALSE(outside->isPlaying());
}

TEST_F(VehicleControllerTest, MissingSoundsAreSilent) {
    GameObject* bare = Make("Iveco");
    auto* other = bare->AddComponent<VehicleController>();
    other->KillOrStartEngine();
    // Eight frames are 2 s, the whole start-up; any earlier, the next call would be ignored
    // instead of stopping the engine.
    Step(kFrame, 8);
    EXPECT_TRUE(other->engineRunning);
    other->KillOrStartEngine();
    EXPECT_FALSE(other->engineRunning);
}

// Requests and gears are numbered differently: -1 gives gear 0 with direction -1, while 0 gives
// gear 0 with direction 1. Only the direction tells the two apart.
struct GearCase {
    int request;
    int gear;       // currentGear afterwards
    int direction;  // direction afterwards
};

class ChangingGearTest : public VehicleControllerTest,
                         public ::testing::WithParamInterface<GearCase> {};

// Starting from gear 2, which no case requests, makes every case a real change. Two frames, 0.5 s,
// outlast the default delay.
TEST_P(ChangingGearTest, EngagesAfterTheClutchDelay) {
    const GearCase& c = GetParam();
    controller->currentGear = 2;
    controller->RestartChangingGear(c.request);
    EXPECT_TRUE(controller->changingGear);
    EXPECT_EQ(controller->currentGear, 2);  // not yet: the clutch is open
    Frames(2);
    EXPECT_FALSE(controller->changingGear);
    EXPECT_EQ(controller->currentGear, c.gear);
    EXPECT_EQ(controller->direction, c.direction);
    EXPECT_TRUE(errors.empty());
}

// The name generator is needed because gtest allows only letters, digits and underscores in these
// names, and a request can be -1.
INSTANTIATE_TEST_SUITE_P(Gears, ChangingGearTest,
                         ::testing::Values(GearCase{-1, 0, -1}, GearCase{0, 0, 1},
                                           GearCase{3, 3, 1}, GearCase{6, 6, 1}),
                         [](const auto& c) { return "Request" + test::CaseName(c.param.request); });

// 7 and -2 lie just outside the accepted range of -1 to 6. Each refusal leaves gear and direction
// alone and logs one error, hence three in total.
TEST_F(VehicleControllerTest, GearOutsideTheBoxIsRefused) {
    for (int request : {7, -2, 100}) {
        controller->currentGear = 4;
        controller->RestartChangingGear(request);
        Frames(2);
        EXPECT_FALSE(controller->changingGear) << request;
        EXPECT_EQ(controller->currentGear, 4) << request;
        EXPECT_EQ(controller->direction, 1) << request;
    }
    EXPECT_EQ(errors.size(), 3u);
}

// The first change would be due at 0.4 s; the second starts at 0.125 s and is due at 0.525 s.
// Three more steps reach 0.5 s, between the two, and the fourth reaches 0.625 s.
TEST_F(VehicleControllerTest, RestartingTheGearRoutineAbandonsTheRunningChange) {
    controller->gearShiftingDelay = 0.4f;
    controller->RestartChangingGear(-1);
    Step(0.125f);
    controller->RestartChangingGear(5);  // the gear buttons pressed again mid-change
    EXPECT_TRUE(controller->changingGear);
    Step(0.125f, 3);  // past the first change's end, before the second's
    // The direction is the telling check: an engaged reverse would also show gear 0, but with
    // direction -1.
    EXPECT_EQ(controller->direction, 1);
    EXPECT_EQ(controller->currentGear, 0);
    Step(0.125f, 1);
    EXPECT_EQ(controller->currentGear, 5);
    EXPECT_FALSE(controller->changingGear);
}

// The second request arrives with gear 0 and direction -1 already set, and must not flip the
// direction back.
TEST_F(VehicleControllerTest, ReverseRequestedFromReverseStaysInReverse) {
    controller->RestartChangingGear(-1);
    Frames(2);
    controller->RestartChangingGear(-1);
    Frames(2);
    EXPECT_EQ(controller->direction, -1);
    EXPECT_EQ(controller->currentGear, 0);
}

// Full gas for 1 s raises no speed here, so consumption must be exactly zero although the engine
// turns.
TEST_F(VehicleControllerTest, StandingTruckBurnsNothing) {
    controller->engineRunning = true;
    controller->gasInput = 1;
    Step(0.02f, 50);
    EXPECT_GT(controller->engineRPM, 0);
    EXPECT_EQ(controller->speed, 0);
    EXPECT_EQ(controller->currentConsumption, 0);
}

}  // namespace
}  // namespace lh
