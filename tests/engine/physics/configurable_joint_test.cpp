/*
 * Joins pairs of bodies with a ConfigurableJoint and checks that the joint holds under motion,
 * lets go when destroyed and drives a body back to its rest angle. Hitch builds the trailer
 * coupling for the first two tests, and Gap measures how far the two anchor points have drifted
 * apart. The anchors are chosen to coincide at the start, so that a gap seen later comes from the
 * simulation and not from the setup.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle_rig.hpp"

namespace lh::test {
namespace {

using Motion = ConfigurableJointMotion;

class JointTest : public PhysicsFixture {
  protected:
    // A fifth-wheel style hitch: no play along any axis, free yaw, a little pitch and roll.
    static ConfigurableJoint* Hitch(GameObject* trailer, Rigidbody* truck, Vector3 anchor,
                                    Vector3 connectedAnchor) {
        auto* j = trailer->AddComponent<ConfigurableJoint>();
        j->SetAnchor(anchor);
        j->SetConnectedAnchor(connectedAnchor);
        j->SetXMotion(Motion::Locked);
        j->SetYMotion(Motion::Locked);
        j->SetZMotion(Motion::Locked);
        j->SetAngularXMotion(Motion::Limited);
        // The X axis has separate low and high limits, while Y and Z take one number for both
        // directions.
        j->SetLowAngularXLimit({-15});
        j->SetHighAngularXLimit({15});
        j->SetAngularYMotion(Motion::Free);
        j->SetAngularZMotion(Motion::Limited);
        j->SetAngularZLimit({10});
        // Connected last, when the anchors, motions and limits are all in place.
        j->SetConnectedBody(truck);
        return j;
    }
    // Takes the same hinge point as seen from each body, la local to a and lb local to b, and
    // returns the world distance between them: zero for a perfect hitch.
    static float Gap(const Transform& a, Vector3 la, const Transform& b, Vector3 lb) {
        return glm::length(a.TransformPoint(la) - b.TransformPoint(lb));
    }
};

TEST_F(JointTest, TrailerStaysHitchedWhileTheTruckTurns) {
    Ground();
    GameObject* truckGo = Make("Truck");
    truckGo->transform().SetPosition({0, 1.4f, 0});
    WheelRig truck = WheelRig::Make(truckGo, 8000, {2.5f, 1, 6}, {2, -2});
    GameObject* trailerGo = Make("Trailer");
    trailerGo->transform().SetPosition({0, 1.4f, -8});
    WheelRig trailer = WheelRig::Make(trailerGo, 10000, {2.5f, 1, 10}, {-3, -4});
    // Both anchors start at z = -3: the trailer's is -8 + 5 and the truck's is 0 - 3.
    const Vector3 anchor{0, 0, 5}, connected{0, 0, -3};
    Hitch(trailerGo, truck.body, anchor, connected);
    Steps(50);

    for (int i = 2; i < 4; ++i) truck.wheels[i]->motorTorque = 6000;
    truck.wheels[0]->steerAngle = truck.wheels[1]->steerAngle = 25;
    float worstGap = 0, mostYaw = 0;
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        // Tracked at every step, because a hitch that springs open in the turn and closes again
        // would pass a check at the end.
        worstGap = std::max(worstGap,
                            Gap(trailerGo->transform(), anchor, truckGo->transform(), connected));
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN; the clamp prevents that.
        const float yaw = std::acos(
            std::clamp(glm::dot(trailerGo->transform().forward(), truckGo->transform().forward()),
                       -1.0f, 1.0f));
        mostYaw = std::max(mostYaw, yaw * kRadToDeg);
    }
    EXPECT_LT(worstGap, 0.1f);
    EXPECT_GT(mostYaw, 10);  // the trailer articulates
    // A dot product of 0.97 is a tilt of about 14 degrees, so the trailer has stayed upright.
    EXPECT_GT(glm::dot(trailerGo->transform().up(), kUp), 0.97f);
    // Shows that the rig really drove; a parked one would keep its gap small too.
    EXPECT_GT(glm::distance(truckGo->transform().position(), Vector3(0, 1.4f, 0)), 10);
}

TEST_F(JointTest, DestroyingTheJointFreesTheBodies) {
    GameObject* a = Box("A", {0, 0, 0}, {1, 1, 1});
    auto* ra = a->AddComponent<Rigidbody>();
    // A is moved by hand and can't be pulled back by the joint, so B has to follow.
    ra->SetKinematic(true);
    GameObject* b = Box("B", {0, 0, -2}, {1, 1, 1});
    b->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* joint = Hitch(b, ra, {0, 0, 1}, {0, 0, -1});
    for (int i = 0; i < 50; ++i) {
        // 0.04 m in each 0.02 s step is 2 m/s, which takes A 2 m along x in the 50 steps.
        ra->MovePosition(a->transform().position() + Vector3(0.04f, 0, 0));
        Steps(1);
    }
    EXPECT_LT(Gap(b->transform(), {0, 0, 1}, a->transform(), {0, 0, -1}), 0.05f);
    EXPECT_GT(b->transform().position().x, 1);
    Destroy(joint);
    Steps(1);
    for (int i = 0; i < 50; ++i) {
        ra->MovePosition(a->transform().position() + Vector3(0, 0.1f, 0));
        Steps(1);
    }
    // A went up five metres without B.
    EXPECT_LT(std::abs(b->transform().position().y), 1);
    EXPECT_GT(Gap(b->transform(), {0, 0, 1}, a->transform(), {0, 0, -1}), 3);
}

TEST_F(JointTest, AngularDrivesPullBackToTheRestPoseTakenAtConnection) {
    // A cab on a chassis, connected while turned 20 degrees: that angle is its rest.
    GameObject* chassis = Box("Chassis", {0, 0, 0}, {2, 1, 4});
    auto* base = chassis->AddComponent<Rigidbody>();
    base->SetKinematic(true);
    GameObject* cab = Box("Cab", {0, 1.5f, 1}, {2, 2, 2});
    auto* cabBody = cab->AddComponent<Rigidbody>();
    cabBody->SetMass(500);
    cabBody->SetUseGravity(false);
    // Turned before the joint is added and connected, so that the rest pose includes the 20
    // degrees.
    cab->transform().SetRotation(Euler(20, 0, 0));
    auto* j = cab->AddComponent<ConfigurableJoint>();
    j->SetAnchor({0, -1, 0});
    j->SetXMotion(Motion::Locked);
    j->SetYMotion(Motion::Locked);
    j->SetZMotion(Motion::Locked);
    for (auto set : {&ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                     &ConfigurableJoint::SetAngularZMotion}) {
        (j->*set)(Motion::Limited);
    }
    j->SetLowAngularXLimit({-30});
    j->SetHighAngularXLimit({30});
    j->SetAngularYLimit({30});
    j->SetAngularZLimit({30});
    j->SetAngularXDrive({12000, 2000});
    j->SetAngularYZDrive({12000, 2000});
    // The cab's anchor is carried through world space into the chassis's frame. A fixed value
    // worked out for an upright cab would miss the tilted one, and the locked axes would tug at it
    // from the first step.
    j->SetConnectedAnchor(
        chassis->transform().InverseTransformPoint(cab->transform().TransformPoint({0, -1, 0})));
    j->SetConnectedBody(base);
    Steps(5);
    // A kick about all three axes, so both the X drive and the YZ drive have something to undo in
    // the 5 seconds that follow.
    cabBody->SetAngularVelocity({1.5f, 0.5f, 1});
    Steps(250);
    const Quaternion rest = Euler(20, 0, 0);
    const float off = glm::angle(glm::inverse(rest) * cab->transform().rotation()) * kRadToDeg;
    // A quaternion and its negative are the same rotation, so an error of 2 degrees may read as
    // 358; the smaller of the two is the true one.
    EXPECT_LT(std::min(off, 360 - off), 3);
}

}  // namespace
}  // namespace lh::test
