/*
 * Stands a 10 t box truck on six wheel colliders and checks ride height, drive, brakes, steering,
 * re-binding to another body, and triggers. The truck is placed a little above its ride height, so
 * the tests first run fixed steps of 0.02 s to let the suspension settle. Torque, brake and steer
 * are plain wheel fields that hold until changed, and their effect is read back from the body and
 * the root transform. Wheels 0 and 1 are the front pair that steers; 2 to 5 are the two rear axles
 * that drive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle_rig.hpp"

namespace lh::test {
namespace {

class WheelTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        Ground();
        GameObject* root = Make("Truck");
        root->transform().SetPosition({0, 1.5f, 0});
        rig = WheelRig::Make(root, kMass, kSize, {3, -1.5f, -3});
    }
    float Speed() const { return glm::length(rig.body->velocity()); }

    static constexpr float kMass = 10000;
    const Vector3 kSize{2.5f, 1, 8};
    WheelRig rig;
};

TEST_F(WheelTest, HoldsTheTruckAtASteadyRideHeight) {
    Steps(150);
    // Each spring gives 10000 * 9.81 / 6 / 250000, about 0.065 m, so the centre should stand near
    // 0.5 + 0.335 + 0.5 = 1.335 m.
    const float expected = WheelRig::RideHeight(kMass, 6, kSize);
    float lo = 1e9f, hi = -1e9f;
    // One more second, sampled step by step: a single reading could catch the middle of a bounce,
    // while lo and hi show its whole swing.
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        const float y = rig.root->transform().position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_NEAR(lo, expected, 0.03f);
    EXPECT_LT(hi - lo, 0.005f);
    EXPECT_NEAR(glm::dot(rig.root->transform().up(), kUp), 1, 1e-3f);
    for (WheelCollider* w : rig.wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
        // The axles average z = -0.5 but the centre of mass is at z = 0, so the front pair bears
        // more than an even sixth (16350 N); hence the wide 30 % band.
        EXPECT_NEAR(hit.force, kMass * 9.81f / 6, kMass * 9.81f / 6 * 0.3f);
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, WheelRig::kRadius, 0.02f);
    }
}

TEST_F(WheelTest, MotorTorqueDrivesStraightAndBrakesStop) {
    Steps(100);
    for (int i = 2; i < 6; ++i) rig.wheels[i]->motorTorque = 6000;
    Steps(150);  // 3 s
    const Vector3 v = rig.body->velocity();
    EXPECT_GT(v.z, 5);
    EXPECT_LT(std::abs(rig.root->transform().position().x), 0.3f);
    EXPECT_GT(rig.wheels[2]->rpm(), 50);
    for (WheelCollider* w : rig.wheels) {
        w->motorTorque = 0;
        w->brakeTorque = 30000;
    }
    Steps(200);
    EXPECT_LT(Speed(), 0.1f);
}

TEST_F(WheelTest, SteeringTurnsBothWays) {
    struct Case {
        float steer;
        float sign;
    };
    for (Case c : {Case{20, 1}, Case{-20, -1}}) {
        // The second case reuses the truck, so its pose and both velocities must be cleared or it
        // would start with the first turn's motion.
        rig.root->transform().SetPositionAndRotation({0, 1.5f, 0}, Identity());
        rig.body->SetVelocity(Vector3(0));
        rig.body->SetAngularVelocity(Vector3(0));
        Steps(50);
        for (int i = 2; i < 6; ++i) rig.wheels[i]->motorTorque = 4000;
        rig.wheels[0]->steerAngle = rig.wheels[1]->steerAngle = c.steer;
        Steps(200);
        // Positive steer turns right: towards +X while heading +Z.
        EXPECT_GT(c.sign * rig.root->transform().position().x, 2) << c.steer;
        EXPECT_GT(c.sign * rig.root->transform().forward().x, 0.2f) << c.steer;
        EXPECT_NEAR(glm::dot(rig.root->transform().up(), kUp), 1, 0.02f);
        for (WheelCollider* w : rig.wheels) {
            w->motorTorque = 0;
            w->steerAngle = 0;
        }
    }
}

TEST_F(WheelTest, AWheelSetMovedToAnotherBodyCarriesThatBody) {
    // As when a trailer's wheel set is re-bound: the wheels work for the body above them.
    GameObject* sled = Box("Sled", {20, 1.5f, 0}, kSize);
    auto* sledBody = sled->AddComponent<Rigidbody>();
    sledBody->SetMass(kMass);
    Transform* wheels = rig.root->transform().Find("Wheel Colliders");
    ASSERT_NE(wheels, nullptr);
    // Keeping the local pose carries the wheels over to the sled at the same offsets. The sled
    // matches the truck in size and mass, so the same ride height applies.
    wheels->SetParent(&sled->transform(), false);
    rig.root->transform().SetPosition({0, 1.5f, -20});
    Steps(150);
    EXPECT_NEAR(sled->transform().position().y, WheelRig::RideHeight(kMass, 6, kSize), 0.03f);
    EXPECT_LT(rig.root->transform().position().y, 0.6f);  // the truck sits on its box now
    EXPECT_EQ(rig.wheels[0]->attachedRigidbody(), sledBody);
}

TEST_F(WheelTest, WheelsSkipTriggers) {
    // The zone fills y = 0 to 0.6 under the truck; wheels that stood on it would carry the body
    // 0.6 m too high.
    GameObject* zone = Box("Zone", {0, 0.3f, 0}, {20, 0.6f, 20});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(150);
    EXPECT_NEAR(rig.root->transform().position().y, WheelRig::RideHeight(kMass, 6, kSize), 0.03f);
}

}  // namespace
}  // namespace lh::test
