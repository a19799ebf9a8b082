#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/collider.hpp"
#include "engine/render/mesh.hpp"
#include "game/save/prefs.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

// The world as a truck meets it: hills it climbs, guardrails that hold it, tunnels it drives
// through. Each test reads where things stand from the real scene, then parks the truck
// there as an earlier session would have, and drives with the real controls.
class WorldPlay : public PlayFixture {
  protected:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // Where an object of the driving scene stands, read from a first run of the game.
    Pose Look(const std::string& path) {
        StartGame();
        Frames(2);
        GameObject* go = FindIncludingHidden(path);
        EXPECT_NE(go, nullptr) << path;
        Pose pose{};
        if (go) {
            pose = {go->transform().position(), go->transform().rotation(),
                    go->transform().lossyScale()};
        }
        StopGame();
        return pose;
    }
    void StartAt(const Vector3& at, const Quaternion& facing) {
        Saved([&] {
            Prefs::SetLastPosition(at);
            Prefs::SetLastRotation(facing);
        });
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
    }
    static Vector3 TruckAt() { return Truck()->transform().position(); }
};

// Parked on a hill's side, the truck stands on the slope it is drawn on and rolls down it
// onto the plain, its wheels on the ground all the way.
TEST_F(WorldPlay, ATruckStandsOnAHillAndDrivesDownItsSlope) {
    const Pose hill = Look("Areas/Hills/Hill0");
    const float radius = hill.scale.x;
    ASSERT_GT(radius, 100);
    const float footprint = radius * std::sin(glm::radians(kDomeCapDegrees));
    const auto surface = [&](const Vector3& p) {
        const float dx = p.x - hill.position.x, dz = p.z - hill.position.z;
        const float r2 = radius * radius - dx * dx - dz * dz;
        return std::max(0.0f, hill.position.y + std::sqrt(std::max(r2, 0.0f)));
    };
    const Vector3 start = hill.position + Vector3(footprint * 0.4f, 0, 0);
    StartAt({start.x, surface(start) + 0.4f, start.z}, LookRotation({1, 0, 0}));
    Seconds(1);
    EXPECT_NEAR(TruckAt().y, surface(TruckAt()), 0.5f) << "resting on the slope";

    // At a steady 30 or so, on the brake when the slope pulls harder: the drive is about the
    // ground, not about a jump at the foot of the hill.
    float worst = 0;
    bool braking = false;
    Hold(Control::Gas);
    RunUntil(
        [&] {
            worst = std::max(worst, std::abs(TruckAt().y - surface(TruckAt())));
            if (Kmh() > 35 && !braking) {
                Release(Control::Gas);
                Hold(Control::Brake);
                braking = true;
            } else if (Kmh() < 25 && braking) {
                Release(Control::Brake);
                Hold(Control::Gas);
                braking = false;
            }
            return glm::length(glm::vec2(TruckAt().x - hill.position.x,
                                         TruckAt().z - hill.position.z)) > footprint + 20;
        },
        90);
    Release(Control::Gas);
    Release(Control::Brake);
    EXPECT_GT(glm::length(glm::vec2(TruckAt().x - hill.position.x, TruckAt().z - hill.position.z)),
              footprint)
        << "down off the hill";
    EXPECT_LT(worst, 0.8f) << "the wheels kept to the drawn ground";
}

// Steered hard right at speed, the truck meets the guardrail and stays on the motorway.
TEST_F(WorldPlay, TheGuardrailKeepsASwervingTruckOnTheMotorway) {
    const std::string rails = "Map/BerlinLeipzigRoad/Guardrails/";
    const Pose first = Look(rails + "RailRight10");
    const Vector3 forward = first.rotation * Vector3(0, 0, 1);
    const Vector3 right = first.rotation * Vector3(1, 0, 0);
    // In the right lane, 8.3 m in from the rail's line is the road's centre; the lane is 3 m
    // right of that.
    const Vector3 lane = first.position - right * 5.3f - forward * (first.scale.z * 0.5f);
    StartAt({lane.x, 0.3f, lane.z}, first.rotation);
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Kmh() > 40; }, 40)) << Kmh();
    Hold(Control::SteerRight);
    float furthest = -100;
    for (int i = 0; i < 4 * 60; ++i) {
        Frames(1);
        // Across the road from the rail's line: negative on the road side.
        furthest = std::max(furthest, glm::dot(TruckAt() - first.position, right));
    }
    Release(Control::SteerRight);
    Release(Control::Gas);
    EXPECT_LT(furthest, -0.9f) << "the truck's middle stays a half-width inside the rail";
}

// Down the lane into a tunnel and out of its far end: the walls stand clear of the lane.
TEST_F(WorldPlay, ATruckDrivesThroughATunnelInItsLane) {
    const Pose zone = Look("Areas/Tunnels/MunichVeronaTunnel1");
    const std::string tube = "Map/MunichVeronaRoad/Tunnel1/WallLeft";
    const float length = Look(tube).scale.z;
    ASSERT_GT(length, 50);
    const Vector3 before = zone.position + zone.rotation * Vector3(3, 0, -length / 2 - 40);
    StartAt({before.x, 0.3f, before.z}, zone.rotation);
    const auto local = [&] { return glm::inverse(zone.rotation) * (TruckAt() - zone.position); };
    Hold(Control::Gas);
    float drift = 0;
    const bool through = RunUntil(
        [&] {
            if (std::abs(local().z) < length / 2) drift = std::max(drift, std::abs(local().x - 3));
            return local().z > length / 2 + 10;
        },
        60);
    Release(Control::Gas);
    EXPECT_TRUE(through) << "stopped " << local().z << " m along the tunnel at " << Kmh();
    EXPECT_LT(drift, 1.5f) << "kept its lane inside";
}

}  // namespace
}  // namespace lh::test
