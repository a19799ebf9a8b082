/*
 * Starts coroutines on a component and steps the frame clock by fixed amounts to see when each one
 * resumes. The routines write a time or frame number to a shared list, so its length tells how
 * many steps ran and its values tell when. The tests cover waits in game time, real time and
 * frames, nested routines, and the ways a routine ends early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/scene_fixture.hpp"

namespace lh {
namespace {

// Starts routines on demand and records the game time at which each step ran.
class Runner : public Component {
  public:
    std::vector<double> stamps;
    int nestedSteps = 0;

    Coroutine EveryHalfSecond(int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitForSeconds{0.5f};
            stamps.push_back(Time::time());
        }
    }
    Coroutine RealTimeOnce(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        stamps.push_back(Time::realtimeSinceStartup());
    }
    Coroutine Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            // The frame number is stored as a double so that it fits the same list as the times.
            stamps.push_back(static_cast<double>(Time::frameCount()));
        }
    }
    Coroutine Inner() {
        ++nestedSteps;
        co_await WaitForSeconds{0.2f};
        ++nestedSteps;
    }
    Coroutine Outer() {
        // Outer has no wait of its own, so its stamp shows when control comes back from Inner.
        co_await Inner();
        stamps.push_back(Time::time());
    }
    Coroutine StopsItself() {
        stamps.push_back(1);
        // The routine stops itself while running, so it carries on to the next co_await and is not
        // resumed after it.
        StopAllCoroutines();
        co_await NextFrame{};
        stamps.push_back(2);  // never reached
    }
};

class CoroutineTest : public test::SceneFixture {
  protected:
    CoroutineTest() { runner = Make("R")->AddComponent<Runner>(); }
    Runner* runner;
};

TEST_F(CoroutineTest, GameTimeWaitsAddUpOverManySmallFrames) {
    runner->StartCoroutine(runner->EveryHalfSecond(2));
    // Four steps make 0.4 s, still short of the first half second.
    Step(0.1f, 4);
    EXPECT_TRUE(runner->stamps.empty());
    Step(0.1f);
    ASSERT_EQ(runner->stamps.size(), 1u) << "five steps of 0.1 s make the half second";
    Step(0.1f, 5);
    EXPECT_EQ(runner->stamps.size(), 2u);
    EXPECT_FALSE(runner->HasCoroutines()) << "a finished routine is freed";
}

TEST_F(CoroutineTest, TimeScaleZeroFreezesGameWaitsButNotRealTimeWaits) {
    runner->StartCoroutine(runner->EveryHalfSecond(1));
    runner->StartCoroutine(runner->RealTimeOnce(1.0f));
    Time::SetTimeScale(0);
    Step(0.25f, 4);
    ASSERT_EQ(runner->stamps.size(), 1u) << "only the real-time wait is over";
    EXPECT_NEAR(runner->stamps[0], 1.0, 1e-6);
    // Ten more real seconds pass, yet the game wait has not advanced. Once the scale is back at 1,
    // a single 0.5 s step completes it.
    Step(0.25f, 40);
    EXPECT_EQ(runner->stamps.size(), 1u);
    Time::SetTimeScale(1);
    Step(0.5f);
    EXPECT_EQ(runner->stamps.size(), 2u);
}

TEST_F(CoroutineTest, NextFrameResumesOncePerFrame) {
    runner->StartCoroutine(runner->Frames(3));
    Step(0.01f, 3);
    // The stamps are frame numbers: a skipped or doubled resume would leave a gap or a repeat.
    EXPECT_EQ(runner->stamps, (std::vector<double>{1, 2, 3}));
}

TEST_F(CoroutineTest, AwaitedRoutineRunsFirstAndTheCallerGoesOnInTheSameFrame) {
    runner->StartCoroutine(runner->Outer());
    EXPECT_EQ(runner->nestedSteps, 1) << "started routines run at once to their first wait";
    Step(0.1f);
    EXPECT_TRUE(runner->stamps.empty());
    // The second step brings the total to 0.2 s: Inner ends and Outer writes its stamp within this
    // one step, not a frame later.
    Step(0.1f);
    EXPECT_EQ(runner->nestedSteps, 2);
    ASSERT_EQ(runner->stamps.size(), 1u);
    EXPECT_NEAR(runner->stamps[0], 0.2, 1e-6);
}

TEST_F(CoroutineTest, StoppedByStopCallsDisableOrDestroy) {
    const CoroutineId id = runner->StartCoroutine(runner->EveryHalfSecond(10));
    runner->StopCoroutine(id);
    // One second would be enough for a stamp if the routine were still waiting.
    Step(1.0f);
    EXPECT_TRUE(runner->stamps.empty());

    runner->StartCoroutine(runner->EveryHalfSecond(10));
    runner->gameObject().SetActive(false);
    EXPECT_FALSE(runner->HasCoroutines());
    // Activating the object again must not revive the routine that deactivation ended.
    runner->gameObject().SetActive(true);
    Step(1.0f);
    EXPECT_TRUE(runner->stamps.empty()) << "deactivation ends routines for good";

    runner->StartCoroutine(runner->StopsItself());
    Step(0.1f, 2);
    // An exact match, possible because the stopped routines above left the list empty.
    EXPECT_EQ(runner->stamps, (std::vector<double>{1}));

    runner->StartCoroutine(runner->EveryHalfSecond(10));
    // The component goes with its object, so nothing is read through runner after this.
    Destroy(&runner->gameObject());
    Step(1.0f);  // the routine's frame is freed with the component (ASan checks the rest)
}

TEST_F(CoroutineTest, InactiveComponentRefusesToStart) {
    runner->SetEnabled(false);
    // The refusal shows in the returned id, which tests false.
    EXPECT_FALSE(runner->StartCoroutine(runner->EveryHalfSecond(1)));
    EXPECT_FALSE(runner->HasCoroutines());
}

}  // namespace
}  // namespace lh
