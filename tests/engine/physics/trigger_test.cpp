#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/layers.hpp"
#include "physics_fixture.hpp"

namespace lh::test {
namespace {

class TriggerTest : public PhysicsFixture {
  protected:
    // A kinematic box driven through a static trigger zone along X.
    void SetUp() override {
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        zone->GetComponent<BoxCollider>()->SetTrigger(true);
        zoneLog = zone->AddComponent<ContactLog>();
        mover = Box("Mover", {-5, 0, 0}, {1, 1, 1});
        mover->AddComponent<Rigidbody>()->SetKinematic(true);
        moverLog = mover->AddComponent<ContactLog>();
    }
    void Drive(float fromX, float toX, int steps) {
        for (int i = 0; i <= steps; ++i) {
            const float x = fromX + (toX - fromX) * static_cast<float>(i) / steps;
            mover->transform().SetPosition({x, 0, 0});
            Steps(1);
        }
    }

    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* moverLog = nullptr;
};

TEST_F(TriggerTest, EnterAndExitOncePerCrossingHeardByBothObjects) {
    Drive(-5, 5, 50);
    Drive(5, -5, 50);
    for (ContactLog* log : {zoneLog, moverLog}) {
        ASSERT_EQ(log->entries.size(), 4u);
        EXPECT_EQ(log->entries[0].kind, "enter");
        EXPECT_EQ(log->entries[1].kind, "exit");
        EXPECT_EQ(log->entries[2].kind, "enter");
        EXPECT_EQ(log->entries[3].kind, "exit");
        EXPECT_GT(log->stays, 10);
    }
    EXPECT_EQ(zoneLog->entries[0].other, "Mover");
    EXPECT_EQ(moverLog->entries[0].other, "Zone");
}

// Enter waits for the boxes to overlap and exit comes the step they part, at crawling and
// at driving speeds: neither the broad phase's roomy leaves nor a contact point left from
// where the mover came in keep a pair that no longer overlaps. The mover's box is a solid
// part of its body, a trigger of its own or a part off the body's centre (trigger boxes are
// answered without Bullet's contact points), and the zone square to the road or turned.
TEST_F(TriggerTest, EnterAndExitFollowTheRealOverlapAtAnySpeed) {
    enum class Mover { Solid, Trigger, OffCentrePart };
    struct Case {
        const char* name;
        Mover mover;
        float zoneYawDegrees;
        float overlapUpTo;  // |x| of the mover's centre while the two overlap
    };
    // The zone spans -1..1 and the mover is 1 m wide; turned by 45 degrees the zone's corner
    // reaches out to sqrt(2).
    const float turned = 0.5f + std::sqrt(2.0f);
    const Case cases[] = {
        {"solid mover", Mover::Solid, 0, 1.5f},
        {"trigger mover", Mover::Trigger, 0, 1.5f},
        {"trigger mover, zone turned", Mover::Trigger, 45, turned},
        {"mover's part off its centre, zone turned", Mover::OffCentrePart, 45, turned}};
    for (const Case& c : cases) {
        mover->transform().SetPosition({-5, 0, 0});
        mover->GetComponent<BoxCollider>()->SetTrigger(c.mover == Mover::Trigger);
        if (c.mover == Mover::OffCentrePart) {
            // Two parts: the body's boxes are tested one by one, and one on a layer the zone
            // does not meet is left out.
            mover->GetComponent<BoxCollider>()->SetEnabled(false);
            Box("Part", {-5 + 0.3f, 0, 0}, {1, 1, 1}, mover);
            GameObject* unseen = Box("Unseen part", {-5 - 1, 0, 0}, {1, 1, 1}, mover);
            unseen->layer = Layers::kProps;
            Physics::IgnoreLayerCollision(Layers::kProps, zone->layer);
        }
        zone->transform().SetRotation(Euler({0, c.zoneYawDegrees, 0}));
        for (const float metresPerStep : {0.05f, 0.3f, 0.7f}) {
            SCOPED_TRACE(std::string(c.name) + ", metres a step " + std::to_string(metresPerStep));
            mover->transform().SetPosition({-5, 0, 0});
            Steps(2);
            zoneLog->entries.clear();
            for (float x = -5; x < 5; x += metresPerStep) {
                mover->transform().SetPosition({x, 0, 0});
                Steps(1);
                // Where the mover's box is: the part sits 0.3 m ahead of the body's centre.
                const float at = x + (c.mover == Mover::OffCentrePart ? 0.3f : 0.0f);
                if (std::fabs(std::fabs(at) - c.overlapUpTo) < 1e-3f) continue;  // touching
                const size_t expected = std::fabs(at) < c.overlapUpTo ? 1 : at < 0 ? 0 : 2;
                EXPECT_EQ(zoneLog->entries.size(), expected) << "at x = " << x;
            }
        }
    }
}

TEST_F(TriggerTest, CompoundBodyTellsTheColliderObjectAndTheBodyObject) {
    // The collider sits on a child; the body is on its parent.
    mover->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* part = Box("Part", {-5, 0, 0}, {1, 1, 1}, mover);
    auto* partLog = part->AddComponent<ContactLog>();
    Drive(-5, 0, 20);
    EXPECT_EQ(partLog->Count("enter"), 1);
    EXPECT_EQ(moverLog->Count("enter"), 1);
    ASSERT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_EQ(zoneLog->entries[0].other, "Part");
}

TEST_F(TriggerTest, ColliderLeavingTheWorldInsideEndsQuietly) {
    Drive(-5, 0, 20);
    ASSERT_EQ(zoneLog->Count("enter"), 1);
    mover->SetActive(false);
    Steps(3);
    Destroy(mover);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("exit"), 0);
    EXPECT_EQ(zoneLog->entries.size(), 1u);
}

TEST_F(TriggerTest, TwoStaticCollidersNeverTrigger) {
    mover->GetComponent<Rigidbody>()->SetEnabled(false);
    Drive(-5, 0, 20);
    EXPECT_TRUE(zoneLog->entries.empty());
}

// Destroys its own object when it hears something.
class SelfDestruct : public Component {
  public:
    void OnTriggerEnter(Collider&) override {
        ++*heard;
        Destroy(&gameObject());
    }
    void OnTriggerStay(Collider&) override { ++*heard; }
    int* heard = nullptr;
};

// Switches another object off when it hears something.
class Switcher : public Component {
  public:
    void OnTriggerEnter(Collider&) override {
        if (target) target->SetActive(false);
    }
    Ref<GameObject> target;
};

TEST_F(TriggerTest, ComponentDestroyedInACallbackHearsNoMore) {
    // Two zones entered in the same step: the second call must not reach the destroyed one.
    GameObject* zone2 = Box("Zone2", {0, 0, 0}, {2, 2, 2});
    zone2->GetComponent<BoxCollider>()->SetTrigger(true);
    int heard = 0;
    auto* doomed = mover->AddComponent<SelfDestruct>();
    doomed->heard = &heard;
    Ref<SelfDestruct> ref(doomed);
    mover->transform().SetPosition({0, 0, 0});
    // Several fixed steps in one frame: destruction waits for the end of the frame.
    Step(kStep * 4);
    EXPECT_FALSE(ref);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(zoneLog->Count("enter"), 1);
    EXPECT_EQ(zoneLog->stays, 0);
}

TEST_F(TriggerTest, ObjectSwitchedOffByAnotherCallbackHearsNoMore) {
    auto* switcher = zone->AddComponent<Switcher>();
    switcher->target = mover;
    mover->transform().SetPosition({0, 0, 0});
    Step(kStep * 4);
    // The zone's components ran first and switched the mover off before it could hear.
    EXPECT_EQ(moverLog->Count("enter"), 0);
    EXPECT_EQ(zoneLog->stays, 0);
}

}  // namespace
}  // namespace lh::test
