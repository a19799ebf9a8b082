/*
 * Feeds made-up collisions straight into the damage component and checks what they do to the
 * truck's gauge, the trailer's cargo, the notices, the engine and the collision count. The same
 * component serves truck and trailer, told apart by isTrailer: a truck hit lowers the dashboard
 * gauge and its saved copy, a trailer hit lowers the saved cargo condition. A hit starts a
 * cooldown during which further hits are ignored, so tests either step three seconds between hits
 * or use a fresh component.
 */
#include "game/condition/truck_damage.hpp"

#include <gtest/gtest.h>

#include "engine/core/layers.hpp"
#include "engine/physics/collision.hpp"
#include "engine/store/store.hpp"
#include "game/save/store_keys.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {
namespace {

class TruckDamageTest : public CabFixture {
  protected:
    TruckDamageTest() {
        Time::SetFixedDeltaTime(0);
        db = AddDashboard();
        wall = Make("Wall");
        road = Make("Road");
        road->layer = Layers::NameToLayer("Road");
    }
    // isTrailer is set while the lifecycle batch is still open, so keep the assignment inside this
    // scope. The collision count is already loaded when the function returns.
    TruckDamage* AddTo(GameObject* go, bool trailer = false) {
        Scene::LifecycleBatch batch(*scene);
        auto* d = go->AddComponent<TruckDamage>();
        d->isTrailer = trailer;
        return d;
    }
    // Just the other object and the relative velocity are filled in; the speed lies along one
    // axis, so it is also the length of the vector.
    static Collision Hit(GameObject* other, float speed) {
        Collision c;
        c.gameObject = other;
        c.relativeVelocity = {0, 0, -speed};
        return c;
    }
    GameObject* Panel(const char* name) {
        return At(std::string("UI/DashBoard/TruckDamage/") + name);
    }

    DashboardButtons* db = nullptr;
    GameObject* wall = nullptr;
    GameObject* road = nullptr;
};

TEST_F(TruckDamageTest, ARoadContactStartsTheCooldownThatSwallowsTheNextHit) {
    auto* damage = AddTo(truckObject);
    damage->OnCollisionEnter(Hit(road, 100));
    EXPECT_FLOAT_EQ(damageGauge->fillAmount(), 1);
    // One second after the road contact the hit is still swallowed; two more seconds later the
    // same hit counts. A truck hit costs speed / 800, so 80 takes 0.1.
    Step(1);
    damage->OnCollisionEnter(Hit(wall, 80));
    EXPECT_FLOAT_EQ(damageGauge->fillAmount(), 1);
    Step(1, 2);
    damage->OnCollisionEnter(Hit(wall, 80));
    EXPECT_FLOAT_EQ(damageGauge->fillAmount(), 0.9f);
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 0.9f);
}

TEST_F(TruckDamageTest, TruckHitsLeaveTheGaugeOrWreckAtFivePercent) {
    struct Case {
        float gauge, speed, after;
        bool wrecked;
    };
    // From 0.1, a speed of 44 takes 0.055 and leaves 0.045, under the 0.05 limit, so the truck is
    // wrecked and the gauge drops to 0. A speed of 36 takes 0.045 and leaves 0.055, just above it.
    for (const Case& c :
         {Case{0.1f, 44, 0, true}, Case{0.1f, 36, 0.055f, false}, Case{1, 20, 0.975f, false}}) {
        SCOPED_TRACE(c.speed);
        damageGauge->SetFillAmount(c.gauge);
        Panel("Wreck")->SetActive(false);
        db->isWreckOrFuelOut = false;
        // A new component for each case, so the cooldown of the last hit can't swallow this one.
        auto* damage = AddTo(truckObject);
        damage->OnCollisionEnter(Hit(wall, c.speed));
        EXPECT_NEAR(damageGauge->fillAmount(), c.after, 1e-5);
        EXPECT_EQ(Panel("Wreck")->activeSelf(), c.wrecked);
        EXPECT_EQ(db->isWreckOrFuelOut, c.wrecked);
        Destroy(damage);
        Step();
    }
}

TEST_F(TruckDamageTest, TrailerHitsWearTheCargoAboveThreeUnitsASecond) {
    MakeTrailer(true);
    struct Case {
        float speed, loss;
    };
    // Cargo loses speed / 1000, and a speed of exactly 3 still does nothing: 3.5 takes 0.0035 and
    // 20 takes 0.02.
    for (const Case& c : {Case{3, 0}, Case{3.5f, 0.0035f}, Case{20, 0.02f}}) {
        Prefs::SetTrailerDamage(1);
        auto* damage = AddTo(trailerObject, true);
        damage->OnCollisionEnter(Hit(wall, c.speed));
        EXPECT_NEAR(Prefs::TrailerDamage(), 1 - c.loss, 1e-6) << c.speed;
        // A trailer hit must not touch the truck's gauge.
        EXPECT_FLOAT_EQ(damageGauge->fillAmount(), 1);
        Destroy(damage);
        Step();
    }
}

TEST_F(TruckDamageTest, HeavyTrailerHitsTakeTheCargoBelowZeroAndShowTheNotice) {
    MakeTrailer(true);
    auto* damage = AddTo(trailerObject, true);
    for (int i = 0; i < 10; ++i) {
        damage->OnCollisionEnter(Hit(wall, 150));
        EXPECT_TRUE(At("UI/DashBoard/BottomBg/CargoDamage")->activeSelf());
        // The cargo notice takes the place of the current job line, which returns when the notice
        // ends.
        EXPECT_FALSE(At("UI/DashBoard/BottomBg/CurrentJob")->activeSelf());
        Step(1, 3);
    }
    // Ten hits of 0.15 take 1.5 from a full 1. The value isn't held at zero.
    EXPECT_NEAR(Prefs::TrailerDamage(), -0.5f, 1e-4);
    EXPECT_FALSE(At("UI/DashBoard/BottomBg/CargoDamage")->activeSelf());
    EXPECT_TRUE(At("UI/DashBoard/BottomBg/CurrentJob")->activeSelf());
}

TEST_F(TruckDamageTest, AWreckWithTheEngineOffLeavesTheEngineAlone) {
    auto* damage = AddTo(truckObject);
    damageGauge->SetFillAmount(0.04f);
    damage->OnCollisionEnter(Hit(wall, 1));
    EXPECT_TRUE(Panel("Wreck")->activeSelf());
    EXPECT_TRUE(db->isWreckOrFuelOut);
    // A wreck that merely toggled the engine would start one that is off, so both the starting and
    // the running state are checked.
    EXPECT_FALSE(truck->engineStarting());
    EXPECT_FALSE(truck->engineRunning);
}

TEST_F(TruckDamageTest, AWreckStopsARunningEngine) {
    truck->engineRunning = true;
    auto* damage = AddTo(truckObject);
    damageGauge->SetFillAmount(0.04f);
    damage->OnCollisionEnter(Hit(wall, 1));
    EXPECT_FALSE(truck->engineRunning);
}

TEST_F(TruckDamageTest, AStraightWreckSkipsTheWarningUntilTheGaugeFallsAgainAfterRepair) {
    auto* damage = AddTo(truckObject);
    damageGauge->SetFillAmount(0.3f);
    // A speed of 400 takes 0.5 from 0.3, which goes past the warning range straight to a wreck.
    damage->OnCollisionEnter(Hit(wall, 400));
    EXPECT_TRUE(Panel("Wreck")->activeSelf());
    EXPECT_FALSE(Panel("Message")->activeSelf());
    EXPECT_FALSE(damage->messageShown);

    // The road service repairs the truck and hides the wreck panel.
    damageGauge->SetFillAmount(1);
    Panel("Wreck")->SetActive(false);
    Step(1, 3);
    // A speed of 600 takes 0.75 and leaves 0.25: low enough for the warning, still above the wreck
    // limit.
    damage->OnCollisionEnter(Hit(wall, 600));
    EXPECT_TRUE(Panel("Message")->activeSelf());
    EXPECT_EQ(ComponentAtPath<Text>("UI/DashBoard/TruckDamage/Message/Image/Text")->text,
              "Engine needs to be repaired!");
    Step(5, 2);
    EXPECT_FALSE(Panel("Message")->activeSelf());
}

TEST_F(TruckDamageTest, CountsTruckCollisionsUnderTheMilestoneKeys) {
    Store& store = Store::Instance();
    store.SetInt(store_keys::kCollisionCount, 7);
    auto* damage = AddTo(truckObject);
    MakeTrailer(true);
    auto* cargo = AddTo(trailerObject, true);
    EXPECT_EQ(damage->accTimes, 7);
    for (int i = 0; i < 3; ++i) {
        damage->OnCollisionEnter(Hit(wall, 1));
        // The trailer is hit just as often, but its hits must not be counted: 7 plus three truck
        // hits makes 10.
        cargo->OnCollisionEnter(Hit(wall, 10));
        Step(1, 3);
    }
    EXPECT_EQ(damage->accTimes, 10);
    // Disabling the component is what writes the count to the store here.
    damage->SetEnabled(false);
    EXPECT_EQ(store.GetInt(store_keys::kCollisionCount), 10);
    cargo->OnApplicationPause(true);  // the trailer's stale count must not overwrite it
    EXPECT_EQ(store.GetInt(store_keys::kCollisionCount), 10);
}

TEST_F(TruckDamageTest, WithEveryMilestoneReachedTheCountIsLeftAlone) {
    Store& store = Store::Instance();
    store.SetInt(store_keys::kCollisionCount, 120);
    for (auto key : {store_keys::kCollisionMilestone10, store_keys::kCollisionMilestone50,
                     store_keys::kCollisionMilestone100}) {
        store.SetInt(key, 1);
    }
    auto* damage = AddTo(truckObject);
    // With all three milestones set, the stored 120 isn't even loaded, and hits leave the counter
    // at 0.
    EXPECT_FALSE(damage->checkAcc);
    EXPECT_EQ(damage->accTimes, 0);
    damage->OnCollisionEnter(Hit(wall, 1));
    EXPECT_EQ(damage->accTimes, 0);
    // A changed stored value shows whether quitting writes: the 5 would become 0 if it did.
    store.SetInt(store_keys::kCollisionCount, 5);
    damage->OnApplicationQuit();
    EXPECT_EQ(store.GetInt(store_keys::kCollisionCount), 5);
}

TEST_F(TruckDamageTest, WithoutTheGaugeTruckHitsDoNoDamage) {
    Destroy(&damageGauge->gameObject());
    Step();
    auto* damage = AddTo(truckObject);
    // At this speed the truck would lose 0.625 with the gauge present; without it the saved
    // condition stays at 1.
    damage->OnCollisionEnter(Hit(wall, 500));
    EXPECT_FALSE(damage->isRescueShowing);
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 1);
}

}  // namespace
}  // namespace lh::test
