/*
 * Checks the device score, which runs from 0 to 30, and the component that measures it in the
 * background. ScoreFrom turns a single-core time and a core count into the score, while Detect
 * measures on a worker and hands the result to a callback on the main thread as frames are
 * stepped.
 */
#include "platform/benchmark/device_benchmark.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/scene_fixture.hpp"

namespace lh {
namespace {

TEST(DeviceBenchmarkScale, DevicesLandInTheirBands) {
    constexpr double ref = 0.0122;  // the development machine's single-core time
    struct Case {
        const char* device;
        double seconds;
        int cores;
        float lo, hi;
    };
    // A longer time means a slower device: ref * 5 is 0.061 s and must score at most 12, while ref
    // / 1.5, about 0.0081 s, must reach 16. At equal speed, going from 15 cores to 2 lowers the
    // band from around 17 to 13-16.
    const Case cases[] = {
        {"development machine", ref, 15, 16.5f, 17.5f},
        {"faster desktop", ref / 1.5, 8, 16, 30},
        {"two cores, same speed", ref, 2, 13, 16},
        {"two slower cores", ref / 0.7, 2, 13, 16},
        {"low-end phone", ref * 5, 8, 0, 12},
        {"old single-core phone", ref * 8, 1, 0, 12},
    };
    for (const auto& c : cases) {
        const float s = DeviceBenchmark::ScoreFrom(c.seconds, c.cores);
        EXPECT_GE(s, c.lo) << c.device;
        EXPECT_LE(s, c.hi) << c.device;
    }
    EXPECT_EQ(DeviceBenchmark::ScoreFrom(0, 4), 30);  // absurd inputs stay in range
    EXPECT_EQ(DeviceBenchmark::ScoreFrom(1e9, 0), 0);
}

TEST(DeviceBenchmarkScale, AMeasurementGivesASaneScore) {
    // Sanitizer builds are slow enough to score 0: only the range is certain.
    const float s = DeviceBenchmark::Measure();
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 30);
}

class DeviceBenchmarkTest : public test::SceneFixture {
  protected:
    // Steps frames until the worker is done; the bound only keeps a broken build from hanging.
    void StepUntilDone(DeviceBenchmark* b) {
        for (int i = 0; i < 60000 && !b->isDone(); ++i) {
            Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame after the worker has finished, so that a result handed over during a
        // frame update reaches the callback.
        Step(1.0f / 60);
    }
};

TEST_F(DeviceBenchmarkTest, DetectRunsOnAWorkerAndCallsBackOnTheMainThread) {
    auto* bench = Make("Bg")->AddComponent<DeviceBenchmark>();
    EXPECT_EQ(bench->totalScore(), 0);
    int calls = 0;
    float reported = -1;
    std::thread::id caller;
    bench->Detect([&](float score) {
        ++calls;
        reported = score;
        caller = std::this_thread::get_id();
    });
    // A quick worker may already have finished, so either state is accepted.
    EXPECT_TRUE(bench->isRunning() || bench->isDone());
    StepUntilDone(bench);
    ASSERT_TRUE(bench->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(reported, bench->totalScore());
    EXPECT_GE(bench->totalScore(), 0);
    // Further frames must not deliver the result again.
    Step(1.0f / 60, 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(DeviceBenchmarkTest, DestroyingItWhileItRunsWaitsForTheWorker) {
    GameObject* obj = Make("Bg");
    auto* bench = obj->AddComponent<DeviceBenchmark>();
    bool called = false;
    // called is a local captured by reference, so a callback arriving after the test had returned
    // would write to a dead stack frame.
    bench->Detect([&](float) { called = true; });
    Destroy(obj);
    Step(1.0f / 60, 2);
    EXPECT_FALSE(called);  // the callback never outlives the component
}

}  // namespace
}  // namespace lh
