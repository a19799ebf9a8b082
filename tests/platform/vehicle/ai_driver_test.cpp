/*
 * Runs the driver in a closed loop with a simple truck model: the model reports its pose, the
 * driver answers with gas, brake and steering, and the model moves by one time step. The tests
 * then judge the distance to the path, the speed and the finished flag, using a distance function
 * that does not depend on the driver. A path must be set before driving; with fewer than two
 * points the driver counts as finished.
 */
#include "platform/vehicle/ai_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lh {
namespace {

// A point-mass truck on a bicycle model: enough to see the driver steer and hold a speed.
struct ModelTruck {
    Vector3 position{0, 0, 0};
    float heading = 0;  // radians, + turns right
    float speed = 0;    // m/s
    float wheelbase = 4;
    float lock = 38;

    Vector3 forward() const { return {std::sin(heading), 0, std::cos(heading)}; }
    void Step(const AIDriver::Inputs& in, float dt) {
        // Drag balances full gas only at 1.2 / 0.02 = 60 m/s, or 216 km/h, so the model never
        // limits itself near the speeds under test and the driver has to do it.
        speed += (in.gas * 1.2f - in.brake * 4.0f - 0.02f * speed) * dt;
        // Without this floor, braking at a standstill would push the truck backwards.
        speed = std::max(speed, 0.0f);
        const float wheel = in.steer * lock * kDegToRad;
        // The turning radius is wheelbase / tan(wheel angle). Full lock gives 4 / tan(38°), about
        // 5 m, and the circuit's 30 m bends need only some 7.6°.
        heading += speed / wheelbase * std::tan(wheel) * dt;
        position += forward() * speed * dt;
    }
    AIDriver::Pose Pose() const {
        AIDriver::Pose p;
        p.position = position;
        p.forward = forward();
        p.speed = speed * 3.6f;
        p.wheelbase = wheelbase;
        p.steerLock = lock;
        return p;
    }
};

float DistanceToPath(const std::vector<Vector3>& path, const Vector3& p, bool loop) {
    float best = 1e30f;
    // A closed path has one segment more, from the last point back to the first, which the modulo
    // below picks up. Neighbouring points must differ, since the squared segment length is a
    // divisor.
    const size_t n = loop ? path.size() : path.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = path[i], b = path[(i + 1) % path.size()];
        const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + (b - a) * t)));
    }
    return best;
}

// A stadium: two 140 m straights joined by half circles of 30 m, driven turning right.
std::vector<Vector3> Circuit() {
    std::vector<Vector3> pts;
    const float r = 30;
    auto half = [&pts, r](Vector3 centre, float from) {
        // Thirteen points at 15° steps include both ends of the half circle, so the straights need
        // no points of their own: they are the segments between the two halves.
        for (int i = 0; i <= 12; ++i) {
            const float a = (from + 180.0f * static_cast<float>(i) / 12) * kDegToRad;
            pts.push_back(centre + Vector3(std::sin(a), 0, std::cos(a)) * r);
        }
    };
    half({70, 0, 170}, 0);     // from (70, 200) round to (70, 140)
    half({-70, 0, 170}, 180);  // from (-70, 140) round to (-70, 200)
    return pts;
}

TEST(AIDriverTest, FollowsALoopAtTheSetSpeed) {
    AIDriver driver;
    const std::vector<Vector3> path = Circuit();
    driver.SetPath(path, 50, true);
    ModelTruck truck;
    truck.position = Vector3(-60, 0, 197);  // on the first straight, off the line
    truck.heading = 90 * kDegToRad;
    float worst = 0, fastest = 0;
    const float dt = 0.02f;
    for (int i = 0; i < 6000; ++i) {
        truck.Step(driver.Drive(truck.Pose(), dt), dt);
        // The truck starts 3 m beside the line, so the first 20 s are left out of the deviation.
        // Overspeed is watched from the start.
        if (i > 1000) worst = std::max(worst, DistanceToPath(path, truck.position, true));
        fastest = std::max(fastest, truck.speed * 3.6f);
    }
    EXPECT_LT(worst, 2.0f);
    EXPECT_LT(fastest, 54);
    EXPECT_GT(fastest, 45);
    EXPECT_FALSE(driver.finished());
}

TEST(AIDriverTest, StopsAtTheEndOfAnOpenPath) {
    AIDriver driver;
    const std::vector<Vector3> path{{0, 0, 0}, {0, 0, 150}, {60, 0, 250}, {60, 0, 400}};
    driver.SetPath(path, 60);
    ModelTruck truck;
    const float dt = 0.02f;
    for (int i = 0; i < 6000; ++i) truck.Step(driver.Drive(truck.Pose(), dt), dt);
    EXPECT_TRUE(driver.finished());
    EXPECT_LT(truck.speed, 0.1f);
    EXPECT_LT(glm::length(truck.position - path.back()), 8);
    EXPECT_LT(DistanceToPath(path, truck.position, false), 2);
}

TEST(AIDriverTest, NoPathMeansBrakes) {
    AIDriver driver;
    ModelTruck truck;
    const AIDriver::Inputs in = driver.Drive(truck.Pose(), 0.02f);
    EXPECT_EQ(in.gas, 0);
    EXPECT_EQ(in.brake, 1);
    EXPECT_TRUE(driver.finished());
    driver.SetPath({{0, 0, 0}}, 50);  // a single point is no path either
    EXPECT_TRUE(driver.finished());
}

}  // namespace
}  // namespace lh
