/*
 * Drives the repair and refuelling offers through the UI, from the trigger or dashboard click that
 * opens the panel to the payment or video that settles it. Station tests enter a station's
 * trigger; road service tests first wreck or empty the truck and then click the dashboard notice.
 * Both use the same panel and buttons, and check the result in the saved money, the gauges, the
 * visible panels and the engine. A watched video is played out by hand: the click leaves a tag
 * with the ads object, and the test then grants the service.
 */
#include <gtest/gtest.h>

#include "game/condition/truck_damage.hpp"
#include "tests/game/condition/condition_fixture.hpp"

namespace lh::test {
namespace {

constexpr const char* kPay = "UI/RepairGas/Bg/Pay";
constexpr const char* kWatch = "UI/RepairGas/Bg/Watch";
constexpr const char* kMessage = "UI/RepairGas/Bg/Text";

// Arrive calls the trigger callback directly, so no physics step is needed to bring the truck in.
// The visitor carries the PlayerTraffic tag, the one a station answers to.
class StationTest : public ConditionFixture {
  protected:
    void Arrive(RepairAndGas* station) { station->OnTriggerEnter(truckTraffic); }
    Collider& truckTraffic = Visitor("PlayerTraffic", "PlayerTraffic");
};

TEST_F(StationTest, ARepairShopQuotesFromTheConditionAndChargesIt) {
    // A missing 0.4 x 500 x 1.5 gives the 300 quoted. The 50 already spent shows that the payment
    // is added to the running total and doesn't replace it.
    damageGauge->SetFillAmount(0.6f);
    Prefs::SetTruckDamage(0.6f);
    Prefs::SetMoneySpent(50);
    auto* shop = AddStation("Repair", 1.5f);
    Arrive(shop);
    ASSERT_TRUE(Shown("UI/RepairGas"));
    EXPECT_EQ(TextAt(kMessage),
              "Do you want to repair truck? It will cost € 300 \r\n\r\n Alternatively you can "
              "watch an ad video for <color=#008000ff>free</color> repair");
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Pay/Text"), "Pay € 300");
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Watch/Text"), "Watch Video");
    EXPECT_TRUE(Usable(kWatch));

    Click(kPay);
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000 - 300);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 350);
    EXPECT_FLOAT_EQ(damageGauge->fillAmount(), 1);
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), 1);
    EXPECT_FALSE(Shown("UI/RepairGas"));
    EXPECT_TRUE(Shown("UI/DashBoard/TruckDamage/Message"));
    EXPECT_EQ(TextAt("UI/DashBoard/TruckDamage/Message/Image/Text"), "Truck\r\nRepaired!");
    // The notice is still up right after the payment and must be gone three one-second steps
    // later.
    Step(1, 3);
    EXPECT_FALSE(Shown("UI/DashBoard/TruckDamage/Message"));
}

TEST_F(StationTest, AFillingStationQuotesTheLiveGaugeInLitresAndMoney) {
    struct Case {
        float gauge, price;
        const char* litres;
        float charged;
    };
    // At 0.75 and price 2, 200 litres cost 400. A full tank still opens an offer, for 0 litres,
    // and a price of 0 still names the 400 litres but charges nothing.
    for (const Case& c :
         {Case{0.75f, 2, "Fuel Needed : 200 L", 400}, Case{1, 1.4f, "Fuel Needed : 0 L", 0},
          Case{0.5f, 0, "Fuel Needed : 400 L", 0}}) {
        SCOPED_TRACE(c.litres);
        Prefs::SetMoney(1000);
        Prefs::SetFuel(1);  // the last autosave's copy, stale: the gauge is what counts
        fuelGauge->SetFillAmount(c.gauge);
        auto* station = AddStation("Gas", c.price);
        Arrive(station);
        EXPECT_NE(TextAt(kMessage).find(c.litres), std::string::npos) << TextAt(kMessage);
        Click(kPay);
        EXPECT_FLOAT_EQ(Prefs::Money(), 1000 - c.charged);
        EXPECT_FLOAT_EQ(Prefs::Fuel(), 1);
        EXPECT_FLOAT_EQ(fuelGauge->fillAmount(), 1);
        EXPECT_EQ(TextAt("UI/DashBoard/Fuel/Message/Image/Text"), "Truck\r\nRefilled!");
        // The old station goes, and a frame passes, before the next case adds its own.
        Destroy(station);
        Step();
    }
}

TEST_F(StationTest, OnlyThePlayersTruckOpensTheOfferAndAnythingLeavingClosesIt) {
    auto* station = AddStation("Gas", 1);
    station->OnTriggerEnter(Visitor("Car", "Untagged"));
    // Even a collider tagged Player is turned away; the offer needs the PlayerTraffic tag.
    station->OnTriggerEnter(Visitor("Body", "Player"));
    EXPECT_FALSE(Shown("UI/RepairGas"));

    Arrive(station);
    // The marker text would be overwritten if the second arrival wrote the quote again.
    ComponentAtPath<Text>(kMessage)->text = "seen";
    Arrive(station);  // a second collider of the truck: the open offer stays as it is
    EXPECT_EQ(TextAt(kMessage), "seen");

    // The exit isn't filtered by tag. It also clears hasEntered, so the next arrival can open the
    // offer again.
    station->OnTriggerExit(Visitor("Traffic car", "Untagged"));
    EXPECT_FALSE(Shown("UI/RepairGas"));
    EXPECT_FALSE(station->hasEntered);
    Arrive(station);
    EXPECT_TRUE(Shown("UI/RepairGas"));
}

TEST_F(StationTest, WatchedVideosServeForFreeAtTheStationTheTruckIsIn) {
    damageGauge->SetFillAmount(0.2f);
    Prefs::SetTruckDamage(0.2f);
    fuelGauge->SetFillAmount(0.1f);
    AddStation("Gas", 1.2f);
    auto* shop = AddStation("Repair", 1.2f);
    Arrive(shop);
    Click(kWatch);
    ASSERT_EQ(ads->tags, std::vector<std::string>{"Repair"});
    // Both services are granted while the truck stands in the repair shop, and both gauges must be
    // full afterwards with no money taken.
    service->GrantService("Repair");
    service->GrantService("Gas");
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000);
    EXPECT_FLOAT_EQ(damageGauge->fillAmount(), 1);
    EXPECT_FLOAT_EQ(fuelGauge->fillAmount(), 1);
}

TEST_F(StationTest, PayingMoreThanThereIsLeavesANegativeBalance) {
    Prefs::SetMoney(100);
    damageGauge->SetFillAmount(0);
    // A wreck at price 1 costs 500, so a balance of 100 ends at -400: the payment goes through
    // without a check of the funds.
    Prefs::SetTruckDamage(0);
    Arrive(AddStation("Repair", 1));
    Click(kPay);
    EXPECT_FLOAT_EQ(Prefs::Money(), -400);
}

TEST_F(StationTest, AFailedVideoSaysSoAndRestsTheWatchButtonForAWhile) {
    auto* station = AddStation("Repair", 1);
    Arrive(station);
    Click(kWatch);
    ASSERT_TRUE(ads->unavailable);
    ads->unavailable();
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Watch/Text"), "No video");
    EXPECT_FALSE(Usable(kWatch));
    Time::SetTimeScale(0);  // real time: it also counts down in the paused rescue menu
    // One step more than the rest period, so that the countdown has surely run out when the button
    // is read.
    Step(1, static_cast<int>(VideoButton::kRestSeconds) + 1);
    Time::SetTimeScale(1);
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Watch/Text"), "Watch Video");
    EXPECT_TRUE(Usable(kWatch));

    // A new offer arms the button at once, and the old rest ends nothing of it.
    Click(kWatch);
    ads->unavailable();
    station->OnTriggerExit(truckTraffic);
    Arrive(station);
    EXPECT_TRUE(Usable(kWatch));
}

TEST_F(StationTest, WithoutTheAdsBridgeTheWatchButtonDoesNothing) {
    // With the ads object destroyed, the click must leave the offer open and the button usable, so
    // the player can still pay.
    Destroy(&ads->gameObject());
    Step();
    Arrive(AddStation("Gas", 1));
    Click(kWatch);
    EXPECT_TRUE(Shown("UI/RepairGas"));
    EXPECT_TRUE(Usable(kWatch));
}

// Adds nothing to the fixture; it gives the road service tests a suite of their own.
class RoadServiceTest : public ConditionFixture {};

TEST_F(RoadServiceTest, AWreckIsRepairedOnTheRoadForTheRepairAndTheFee) {
    Wreck();
    // The dashboard button opens the offer, with 500 for the repair of a wreck plus the 500 fee.
    db->OnClick("Wreck");
    ASSERT_TRUE(Shown("UI/RepairGas"));
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Pay/Text"), "Pay € 1,000");
    Click(kPay);
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000 - 1000);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 1000);
    EXPECT_FLOAT_EQ(damageGauge->fillAmount(), 1);
    EXPECT_FALSE(Shown("UI/DashBoard/TruckDamage/Wreck"));
    EXPECT_FALSE(Shown("UI/RepairGas"));
    EXPECT_FALSE(db->isWreckOrFuelOut);
    // The lock is lifted at once, but the engine is checked after the truck has had time to
    // settle.
    Settle();
    EXPECT_TRUE(truck->engineRunning);
}

TEST_F(RoadServiceTest, AnEmptyTankIsQuotedFromTheGaugeAndFilledWithTheEngineRunning) {
    RunDry();
    ASSERT_TRUE(db->isWreckOrFuelOut);
    db->OnClick("FuelRunOut");
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Pay/Text"), "Pay € 1,574");  // (1 - 0.005) x 1080 + 500
    Click(kPay);
    // The fuel part, 1074.6, is truncated to 1074 before the fee is added, hence 1574.
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000 - 1574);
    EXPECT_FLOAT_EQ(Prefs::Fuel(), 1);
    EXPECT_FALSE(Shown("UI/DashBoard/Fuel/FuelRunOut"));
    EXPECT_FALSE(db->isWreckOrFuelOut);
    // The next empty tank stops the truck again and the low-fuel notice comes again.
    EXPECT_FALSE(inputs->isFuelRunOut);
    EXPECT_FALSE(inputs->messageShown);
    Settle();
    EXPECT_TRUE(truck->engineRunning);
}

TEST_F(RoadServiceTest, AWreckedAndEmptyTruckNeedsBothServicesToRunAgain) {
    Wreck();
    RunDry();
    db->OnClick("FuelRunOut");
    Click(kPay);
    Settle();
    // isWreckOrFuelOut is one flag for two troubles. Filling the tank must not clear it while the
    // wreck remains, or the engine would start in a wrecked truck.
    EXPECT_FALSE(truck->engineRunning);
    EXPECT_TRUE(db->isWreckOrFuelOut);
    EXPECT_FALSE(Shown("UI/DashBoard/Fuel/FuelRunOut"));
    EXPECT_TRUE(Shown("UI/DashBoard/TruckDamage/Wreck"));

    db->OnClick("Wreck");
    Click(kPay);
    Settle();
    EXPECT_TRUE(truck->engineRunning);
    EXPECT_FALSE(db->isWreckOrFuelOut);
}

TEST_F(RoadServiceTest, AWatchedVideoPaysTheRoadServiceAndStillStartsTheEngine) {
    Wreck();
    db->OnClick("Wreck");
    Click(kWatch);
    // The road service has its own tag, RepairService, where a repair shop asks for Repair; the
    // tag decides which service is granted.
    ASSERT_EQ(ads->tags, std::vector<std::string>{"RepairService"});
    service->GrantService("RepairService");
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 0);
    Settle();
    EXPECT_TRUE(truck->engineRunning);
}

TEST_F(RoadServiceTest, AStationThatPutsTheTruckRightLiftsTheLockWithoutStartingIt) {
    RunDry();
    auto* station = AddStation("Gas", 1);
    station->OnTriggerEnter(Visitor("PlayerTraffic", "PlayerTraffic"));
    Click(kPay);
    Settle();
    // Unlike the road service, a station leaves the engine off: the flag and the notice go, but
    // the engine isn't started.
    EXPECT_FALSE(db->isWreckOrFuelOut);
    EXPECT_FALSE(Shown("UI/DashBoard/Fuel/FuelRunOut"));
    EXPECT_FALSE(truck->engineRunning);
}

TEST_F(RoadServiceTest, ARepairLetsTheDamageModelWreckAndWarnAgain) {
    TruckDamage* damage = nullptr;
    {
        Scene::LifecycleBatch batch(*scene);
        damage = truckObject->AddComponent<TruckDamage>();
    }
    // Both latches are set by hand as if the model had already warned and wrecked. The repair must
    // clear them, or the next damage would go unannounced.
    damage->isRescueShowing = true;
    damage->messageShown = true;
    Wreck();
    db->OnClick("Wreck");
    Click(kPay);
    EXPECT_FALSE(damage->isRescueShowing);
    EXPECT_FALSE(damage->messageShown);
}

}  // namespace
}  // namespace lh::test
