// Backing a semi-trailer into a spot on the kinematic rig: from where a player might stop in a
// depot, with short and long trailers, the plan and the cascade bring the trailer into the
// spot facing out, without jackknifing and without leaving the yard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/autopilot/park_controller.hpp"
#include "game/autopilot/turning_path.hpp"

namespace lh::autopilot {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDt = 1.0f / 60;

// A depot's yard around its spot: the spot at the origin, its forward along +y (towards the
// fence), the gate 58 m behind it, the yard 80 m wide. A parked trailer faces the gate.
constexpr float kGateY = -58, kFenceY = 22, kHalfWidth = 40;
constexpr float kParkedYaw = kPi;

struct Trailer {
    const char* name;
    float length;      // kingpin to axle group
    float axleBehind;  // axle group behind the trailer's origin (what the check measures)
};
constexpr Trailer kTipper{"Tipper", 6.25f, 2.7f};
constexpr Trailer kCurtainSide{"CurtainSide", 9.69f, 4.09f};
constexpr Trailer kOverweight{"Overweight", 11.28f, 4.23f};

struct Start {
    const char* name;
    Vector2 trailerAxle;
    float yaw;  // truck and trailer
    float hitch = 0;
};

struct Case {
    Start start;
    Trailer trailer;
};

RigGeometry GeometryOf(const Trailer& t) {
    RigGeometry g;
    g.trailerLength = t.length;
    return g;
}

RigPose RigAt(const Start& s, const RigGeometry& g) {
    RigPose rig;
    rig.trailerYaw = s.yaw;
    rig.truck.yaw = s.yaw + s.hitch;
    const Vector2 hitch = s.trailerAxle + Ahead(s.yaw) * g.trailerLength;
    rig.truck.at = hitch - Ahead(rig.truck.yaw) * g.hitchOffset;
    return rig;
}

// The truck as the game's is: the road wheels slew, the speed follows the pedals with lag.
struct Backing {
    RigPose rig;
    float steer = 0, speed = 0;
    float worstHitch = 0;
    bool leftTheYard = false;
    bool overTheSpotBeforeBacking = false;
    ParkPhase phase = ParkPhase::Forward;
    int pullUps = 0;
};

bool InYard(const Vector2& p) {
    return std::fabs(p.x) < kHalfWidth && p.y > kGateY - 30 && p.y < kFenceY;
}

// The marked bay (5 by 16 m round the spot), widened by half a trailer's width.
bool OverTheSpot(const Vector2& p) {
    return std::fabs(p.x) < 2.5f + 1.25f && std::fabs(p.y) < 8 + 1.25f;
}

Backing BackIn(const Case& c, float seconds = 300) {
    const RigGeometry g = GeometryOf(c.trailer);
    const GroundPose target{{0, c.trailer.axleBehind}, kParkedYaw};
    Backing run;
    run.rig = RigAt(c.start, g);
    ParkSettings yard;
    yard.hasYard = true;
    yard.yardCentre = {{0, (kGateY + kFenceY) / 2}, 0};
    yard.yardHalfSize = {kHalfWidth, (kFenceY - kGateY) / 2};
    ParkController controller(PlanPark(run.rig, g, target, yard), g);
    const float steerRate = 50 * kDegToRad * kDt;
    bool backed = false;
    for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
        const ParkStep step = controller.Step(run.rig, run.speed);
        run.steer += std::clamp(step.steer - run.steer, -steerRate, steerRate);
        const float rate = (std::fabs(step.speed) < std::fabs(run.speed) ? 2.0f : 0.8f) * kDt;
        run.speed += std::clamp(step.speed - run.speed, -rate, rate);
        run.rig = StepRig(run.rig, g, run.steer, run.speed, kDt);
        run.worstHitch = std::max(run.worstHitch, std::fabs(HitchAngleOf(run.rig)));
        const Vector2 front = run.rig.truck.at + Ahead(run.rig.truck.yaw) * (g.wheelbase + 1.5f);
        const Vector2 rear = TrailerAxleOf(run.rig, g) - Ahead(run.rig.trailerYaw) * 3.0f;
        run.leftTheYard |= !InYard(front) || !InYard(rear);
        if (!backed) backed = controller.phase() == ParkPhase::Reverse;
        if (!backed) {
            const Vector2 origin =
                TrailerAxleOf(run.rig, g) + Ahead(run.rig.trailerYaw) * c.trailer.axleBehind;
            for (const Vector2& p : {run.rig.truck.at, front, HitchOf(run.rig, g), origin,
                                     TrailerAxleOf(run.rig, g), rear})
                run.overTheSpotBeforeBacking |= OverTheSpot(p);
        }
        if (controller.phase() == ParkPhase::Done || controller.phase() == ParkPhase::Failed) {
            if (std::fabs(run.speed) < 0.01f) break;
        }
    }
    run.phase = controller.phase();
    run.pullUps = controller.pullUps();
    return run;
}

class BackingIntoTheSpot : public ::testing::TestWithParam<Case> {};

TEST_P(BackingIntoTheSpot, ReachesTheSpotFacingOutWithoutJackknifing) {
    const Case& c = GetParam();
    const Backing run = BackIn(c);
    const RigGeometry g = GeometryOf(c.trailer);
    ASSERT_EQ(run.phase, ParkPhase::Done) << "after " << run.pullUps << " pull-ups";
    // What the game's check measures: the trailer's origin on the spot, facing away from it.
    const Vector2 origin =
        TrailerAxleOf(run.rig, g) + Ahead(run.rig.trailerYaw) * c.trailer.axleBehind;
    EXPECT_LT(glm::length(origin), 1.0f) << origin.x << ", " << origin.y;
    EXPECT_LT(std::fabs(AngleFrom(run.rig.trailerYaw, kParkedYaw)), 5 * kDegToRad);
    EXPECT_LT(run.worstHitch, 60 * kDegToRad) << "jackknifed";
    EXPECT_FALSE(run.leftTheYard);
    EXPECT_LE(run.pullUps, 3);
    // The spot's check would count a trailer driven forward over it, facing out, as parked;
    // and a rig crossing the marked bay is not how it is done.
    EXPECT_FALSE(run.overTheSpotBeforeBacking) << "crossed the spot before backing";
}

constexpr Start kStarts[] = {
    {"InLine", {0, -14}, kParkedYaw},
    {"InLineBent", {0, -16}, kParkedYaw, 15 * kDegToRad},
    {"Offset", {4, -18}, kParkedYaw},
    {"Angled30", {-3, -20}, kParkedYaw + 30 * kDegToRad},
    {"Across", {10, -25}, kPi / 2},
    {"FromTheGate", {0, kGateY - 8}, 0},
    {"FromTheGateLeftLane", {-3, kGateY - 8}, 0},
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Start& s : kStarts) {
        for (const Trailer& t : {kTipper, kCurtainSide, kOverweight}) cases.push_back({s, t});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Starts, BackingIntoTheSpot, ::testing::ValuesIn(Cases()),
                         [](const auto& p) {
                             return std::string(p.param.start.name) + "_" + p.param.trailer.name;
                         });

// The inner loop alone: backing straight with a bent rig, holding zero brings it straight,
// where letting go of the wheel lets the angle grow (the rig jackknifes by itself).
TEST(HitchAngleLoop, HoldsTheAngleWhereTheOpenRigJackknifes) {
    const RigGeometry g = GeometryOf(kCurtainSide);
    RigPose held = RigAt({"Bent", {0, 0}, 0, 10 * kDegToRad}, g);
    RigPose loose = held;
    for (int i = 0; i < 600; ++i) {
        const float steer = ParkController::HoldHitch(HitchAngleOf(held), 0, g, 1.2f);
        held = StepRig(held, g, steer, -1, kDt);
        loose = StepRig(loose, g, 0, -1, kDt);
    }
    EXPECT_LT(std::fabs(HitchAngleOf(held)), 1 * kDegToRad);
    EXPECT_GT(std::fabs(HitchAngleOf(loose)), 25 * kDegToRad);
}

// The forward path arrives where it was asked to, in every turning case.
TEST(TurningPath, ArrivesAtThePoseAskedFor) {
    const GroundPose from{{0, 0}, 0};
    for (const GroundPose to :
         {GroundPose{{0, 60}, kPi}, GroundPose{{30, 5}, kPi / 2}, GroundPose{{-3, 2}, -kPi / 2},
          GroundPose{{0, -30}, 0}, GroundPose{{5, 40}, 0}}) {
        const GroundPath path = ShortestTurningPath(from, to, 11);
        ASSERT_FALSE(path.empty()) << to.at.x << ", " << to.at.y;
        EXPECT_LT(glm::distance(path.points().back(), to.at), 0.6f);
        EXPECT_LT(std::fabs(AngleFrom(path.YawAt(path.length() - 0.1f), to.yaw)), 0.1f);
        EXPECT_LT(path.length(), glm::distance(from.at, to.at) + 4 * kPi * 11) << "no detours";
    }
}

}  // namespace
}  // namespace lh::autopilot
