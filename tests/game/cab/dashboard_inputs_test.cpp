/*
 * Checks how the dashboard turns truck state into label texts, a needle angle, a fuel level and
 * warnings. GetValues refreshes the speed, gear and rev displays, while GetValues2 is the slower
 * update that handles fuel, the clock and the runaway check. Most tests set fields on the truck or
 * the gauges and call one of the two directly; one test steps frames instead to check the timing.
 * An empty tank also reaches DashboardButtons, through its isWreckOrFuelOut flag.
 */
#include "game/cab/dashboard_inputs.hpp"

#include <gtest/gtest.h>

#include "platform/sky/sky_dome.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {
namespace {

class DashboardInputsTest : public CabFixture {
  protected:
    // With no physics steps, the speed and revs a test writes into the truck stay as written.
    DashboardInputsTest() { Time::SetFixedDeltaTime(0); }

    DashboardInputs* AddGauges() {
        db = AddDashboard();
        {
            // The labels, gauge and needle are all assigned within the batch, before the Step
            // below lets the component set itself up with them.
            Scene::LifecycleBatch batch(*scene);
            gauges = At("UI/DashBoard")->AddComponent<DashboardInputs>();
            gauges->KMHLabel = speedLabel = Path(At("UI"), "DashBoard/Speed")->AddComponent<Text>();
            gauges->GearLabel = gearLabel = Path(At("UI"), "DashBoard/Gear")->AddComponent<Text>();
            gauges->SpeedType = unitLabel = Path(At("UI"), "DashBoard/Unit")->AddComponent<Text>();
            gauges->Hour = clock = Path(At("UI"), "DashBoard/Hour")->AddComponent<Text>();
            gauges->FuelGuage = fuelGauge;
            gauges->RPMNeedle = Path(At("UI"), "DashBoard/RPM/RpmNeedle");
        }
        Step();  // sets itself up on its first frame
        return gauges;
    }
    GameObject* FuelMessage() { return At("UI/DashBoard/Fuel/Message"); }

    DashboardButtons* db = nullptr;
    DashboardInputs* gauges = nullptr;
    Text* speedLabel = nullptr;
    Text* gearLabel = nullptr;
    Text* unitLabel = nullptr;
    Text* clock = nullptr;
};

// Gears 0 to 6 have a number of their own; an index outside the table, on either side, gives 0.
TEST(DashboardGearTable, ShowsTheTruckGearNumbers) {
    const int shown[] = {2, 5, 6, 8, 10, 11, 12, 0, 0};
    for (int gear = 0; gear < 9; ++gear) {
        EXPECT_EQ(DashboardInputs::ShownGear(gear), shown[gear]) << gear;
    }
    EXPECT_EQ(DashboardInputs::ShownGear(-1), 0);
}

TEST(DashboardClock, FormatsTheCycleHour) {
    struct Case {
        float hour;
        const char* text;
    };
    // Minutes are the fraction of the hour times 60, cut to a whole number and padded to two
    // digits: 13.05 gives 3, shown as 13:03, and 23.99 gives 59.4, shown as 23:59. The hour itself
    // is not padded.
    for (const Case& c : {Case{7.5f, "7:30"}, Case{13.05f, "13:03"}, Case{0, "0:00"},
                          Case{23.99f, "23:59"}, Case{9.25f, "9:15"}}) {
        EXPECT_EQ(DashboardInputs::ClockText(c.hour), c.text) << c.hour;
    }
}

TEST_F(DashboardInputsTest, SpeedLabelUsesWholeKilometresOrMiles) {
    struct Case {
        bool mph;
        float speed;
        const char* text;
    };
    // Speeds are cut, not rounded, so 199.9 reads 199. At 100 km/h the mile value is about 62.1,
    // which reads 62.
    for (const Case& c : {Case{false, 199.9f, "199"}, Case{false, 200.4f, "200"},
                          Case{false, 0.4f, "0"}, Case{true, 100, "62"}}) {
        SCOPED_TRACE(c.text);
        VehicleSettings::Instance().speedUnit =
            c.mph ? VehicleSettings::SpeedUnit::Mph : VehicleSettings::SpeedUnit::Kmh;
        AddGauges();
        truck->speed = c.speed;
        gauges->GetValues();
        EXPECT_EQ(speedLabel->text, c.text);
        EXPECT_EQ(unitLabel->text, c.mph ? "MPH" : "");
        // The unit is chosen before the gauges are built, so each case needs new ones. The old
        // dashboard object goes first, a frame passes, and then the UI is made afresh.
        Destroy(&db->gameObject());
        Step();
        MakeUi();
    }
}

TEST_F(DashboardInputsTest, GearLabelShowsNeutralReverseOrTheDriveGear) {
    AddGauges();
    struct Case {
        int gear, direction;
        bool changing;
        const char* text;
    };
    // A shift in progress wins over the direction, so reverse reads N until the shift ends. Gear 6
    // reads D12 from the gear table, and gear 7, past its end, reads D0.
    for (const Case& c :
         {Case{0, 1, false, "D2"}, Case{6, 1, false, "D12"}, Case{7, 1, false, "D0"},
          Case{0, -1, false, "R"}, Case{0, -1, true, "N"}, Case{3, 1, true, "N"}}) {
        truck->currentGear = c.gear;
        truck->direction = c.direction;
        truck->changingGear = c.changing;
        gauges->GetValues();
        EXPECT_EQ(gearLabel->text, c.text);
    }
}

TEST_F(DashboardInputsTest, NeedleTurnsWithTheRevs) {
    AddGauges();
    truck->engineRPM = 1400;
    // The revs sweep 1400 / 2500 x 256 = 143.36 degrees; less the 136 at rest that leaves 7.36. A
    // turn to the right is negative about z and reads back as 360 - 7.36 = 352.64.
    gauges->GetValues();
    // 136 degrees at rest, 256 degrees over 2,500 rpm: 1,400 rpm points 7.36 degrees right.
    EXPECT_NEAR(At("UI/DashBoard/RPM/RpmNeedle")->transform().localEulerAngles().z, 352.64, 1e-2);
}

TEST_F(DashboardInputsTest, LowFuelNoticeShowsOnceAndHidesAfterTenSeconds) {
    Prefs::SetFuel(0.305f);
    AddGauges();
    // The fuel burnt is set by hand and GetValues2 called directly, which spares the test the wait
    // for the slow update.
    gauges->totalConsumption = 0.01f;
    gauges->GetValues2();
    EXPECT_TRUE(FuelMessage()->activeSelf());
    EXPECT_EQ(ComponentUnderPath<Text>(FuelMessage(), "Image/Text")->text, "Low fuel!");
    Step(5);
    EXPECT_TRUE(FuelMessage()->activeSelf());
    Step(5);
    EXPECT_FALSE(FuelMessage()->activeSelf());
    // More fuel is burnt, yet the notice must stay hidden, because it has been shown once.
    gauges->totalConsumption = 0.05f;
    gauges->GetValues2();
    EXPECT_FALSE(FuelMessage()->activeSelf());
}

TEST_F(DashboardInputsTest, AnEmptyTankStopsTheEngineAndOffersFuel) {
    Prefs::SetFuel(0.011f);
    AddGauges();
    truck->engineRunning = true;
    // Marks the low-fuel notice as already given, so that only the empty-tank path is at work
    // here.
    gauges->messageShown = true;
    gauges->totalConsumption = 0.002f;
    gauges->GetValues2();
    EXPECT_FALSE(truck->engineRunning);
    EXPECT_TRUE(At("UI/DashBoard/Fuel/FuelRunOut")->activeSelf());
    // This flag is what makes the StartStop button refuse to start the engine, so the gauges have
    // to set it on the dashboard.
    EXPECT_TRUE(db->isWreckOrFuelOut);
    EXPECT_TRUE(gauges->isFuelRunOut);
}

TEST_F(DashboardInputsTest, SlowUpdateRunsOnThe71stTickWithTheClock) {
    auto* sky = Make("Sky")->AddComponent<SkyDome>();
    sky->dayLengthMinutes = 0;
    sky->SetHour(7.5f);
    truck->currentConsumption = 0.001f;
    AddGauges();  // the first tick runs at once
    EXPECT_EQ(clock->text, "7:30") << "shown from the start, not a placeholder";
    sky->SetHour(8.0f);
    // With the tick inside AddGauges this makes 70, one short of the next slow update, so the
    // clock still shows the old hour.
    Step(0.07f, 69);
    EXPECT_EQ(clock->text, "7:30");
    Step(0.07f, 2);
    EXPECT_EQ(clock->text, "8:00");
    // Each tick costs the gauge 0.004, four times currentConsumption: 71 ticks take 0.284 and
    // leave 0.716.
    EXPECT_NEAR(fuelGauge->fillAmount(), 1 - 71 * 0.004f, 1e-4);
}

TEST_F(DashboardInputsTest, ARunawayTruckIsRescuedForFree) {
    auto* rescue = Path(At("UI"), "RescueMenu")->AddComponent<FakeRescue>();
    // The menu is hidden at this point, and the gauges must still reach its rescue component.
    At("UI/RescueMenu")->SetActive(false);
    AddGauges();
    truck->speed = 251;
    gauges->GetValues2();
    ASSERT_EQ(rescue->calls.size(), 1u);
    // The recorded argument is the one that makes the rescue free.
    EXPECT_TRUE(rescue->calls[0]);
}

}  // namespace
}  // namespace lh::test
