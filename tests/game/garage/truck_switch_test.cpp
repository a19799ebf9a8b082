/*
 * Checks what driving another truck replaces and what it must keep. The new truck takes over the
 * old one's place in the world and in the objects that refer to it, while fuel, damage and paint
 * are stored per truck. A waiting trailer is bound to the new truck, a coupled one blocks the
 * switch, and a wrecked or empty truck is switched to without starting. Saved state has to be
 * written before Load; the switch then runs through the Drive button or a direct call to Drive.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "game/cab/mobile_buttons.hpp"
#include "game/scene/init.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "tests/game/garage/garage_fixture.hpp"

namespace lh::test {
namespace {

class Switching : public GarageFixture {
  protected:
    // The job starts in the city the player is in and its trailer is not coupled, so a Load after
    // this puts the trailer out as Truck/CurtainSide.
    static void SaveWaitingJob() {
        Prefs::Job::SetJobID(7);
        Prefs::Job::SetName("CurtainSide");
        Prefs::Job::SetFrom("Berlin");
        Prefs::Job::SetTo("Leipzig");
        Prefs::Job::SetReward(2000);
        Prefs::Job::SetKm(190);
        Prefs::SetCurrentCity("Berlin");
        Prefs::SetIsTrailerContacted(false);
    }
    static Init* Controller() { return ComponentAtPath<Init>("Main Camera"); }
    static Image* Gauge(const char* path) { return ComponentAtPath<Image>(path); }
};

TEST_F(Switching, TheNewTruckTakesTheOldOnesPlaceAndTheOldKeepsItsFuel) {
    Own("Volvo");
    // Fuel and colour are written for the current truck, so the Volvo is made current just long
    // enough to receive them, and the Renault is set back before loading.
    Prefs::SetCurrentTruck("Volvo");
    Prefs::SetFuel(0.9f);
    Prefs::SetTruckTopColor("Blue");
    Prefs::SetCurrentTruck("Renault");
    Load();
    GameObject* old = PlayerTruck();
    ASSERT_NE(old, nullptr);
    old->transform().SetPositionAndRotation({120, 2, -40}, Euler(0, 70, 0));
    // The gauge holds the live fuel of the driven truck. The switch must store its 0.35 for the
    // Renault and then show the Volvo's saved 0.9.
    Gauge("UI/DashBoard/Fuel/Radial")->SetFillAmount(0.35f);

    List()->ShowDetail("Volvo");
    ASSERT_TRUE(Press(G("Garage/Detail/Panel/DriveButton")));

    EXPECT_EQ(Prefs::CurrentTruck(), "Volvo");
    EXPECT_FLOAT_EQ(FuelOf("Renault"), 0.35f);
    EXPECT_FLOAT_EQ(Gauge("UI/DashBoard/Fuel/Radial")->fillAmount(), 0.9f);
    GameObject* now = PlayerTruck();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->name, "Volvo");
    EXPECT_EQ(now, FindIncludingHidden("Truck/Volvo"));
    EXPECT_NEAR(glm::distance(now->transform().position(), Vector3(120, 2, -40)), 0, 1e-3f);
    EXPECT_NEAR(now->transform().eulerAngles().y, 70, 0.1f);
    EXPECT_TRUE(now->GetComponent<VehicleController>()->engineRunning);
    // The whole game holds the new truck: scene controller (with its paint), touch controls,
    // dashboard.
    EXPECT_EQ(Controller()->truck.Get(), now);
    auto* head = ComponentUnderPath<MeshRenderer>(now, "Chassis/Head");
    EXPECT_EQ(head->sharedMaterial()->GetTexture("_DetailAlbedoMap"),
              Textures().Find("Truck/Colors/Blue"));
    EXPECT_EQ(ComponentAtPath<DashboardButtons>("UI/DashBoard")->carController.Get(),
              now->GetComponent<VehicleController>());
    // The spawner has to move from the Truck root to below the new truck, not be left behind or
    // lost.
    EXPECT_EQ(FindIncludingHidden("Truck/TrafficSpawner"), nullptr);
    EXPECT_NE(DescendantByPath(now, "TrafficSpawner"), nullptr);
    EXPECT_FALSE(Shown(G("Garage/Detail")));
    EXPECT_TRUE(DescendantByPath(TruckItem("Volvo"), "Header/Driving")->activeSelf());
    EXPECT_FALSE(DescendantByPath(TruckItem("Renault"), "Header/Driving")->activeSelf());

    // The old truck and the old map model need frames to disappear, so their absence is checked
    // only now.
    Step(0.02f, 2);
    EXPECT_EQ(FindIncludingHidden("Truck/Renault"), nullptr);
    // The menu map carries the new model.
    GameObject* tractor = FindIncludingHidden("Assets/MenuNavigation/Tractor");
    ASSERT_NE(DescendantByPath(tractor, "Volvo"), nullptr);
    EXPECT_EQ(DescendantByPath(tractor, "Renault"), nullptr);
    EXPECT_EQ(DescendantByPath(tractor, "Volvo")->layer, Layers::kUI);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// One detail panel serves the whole list. A Drive handler left over from the Volvo would fire as
// well when the Daf is driven.
TEST_F(Switching, OnlyTheTruckLastShownIsDriven) {
    Own("Volvo");
    Own("Daf");
    Load();
    List()->ShowDetail("Volvo");
    ASSERT_TRUE(Press(G("Garage/Detail/Panel/Close")));
    List()->ShowDetail("Daf");
    ASSERT_TRUE(Press(G("Garage/Detail/Panel/DriveButton")));
    EXPECT_EQ(Prefs::CurrentTruck(), "Daf");
    EXPECT_EQ(PlayerTruck()->name, "Daf");
}

TEST_F(Switching, TheDrivenTrucksDriveButtonIsOff) {
    Load();
    List()->ShowDetail("Renault");
    EXPECT_FALSE(Press(G("Garage/Detail/Panel/DriveButton")));
}

TEST_F(Switching, DuringAJobTheWaitingTrailerIsBoundToTheNewTruck) {
    Own("Volvo");
    SaveWaitingJob();
    Load();
    GameObject* trailer = FindIncludingHidden("Truck/CurtainSide");
    ASSERT_NE(trailer, nullptr);
    const Vector3 parked = trailer->transform().position();

    List()->Drive("Volvo");

    EXPECT_EQ(Prefs::Job::JobID(), 7);
    // The same object at the same spot shows that the trailer was bound again and not put out
    // anew.
    EXPECT_EQ(FindIncludingHidden("Truck/CurtainSide"), trailer);
    EXPECT_NEAR(glm::distance(trailer->transform().position(), parked), 0, 1e-3f);
    EXPECT_EQ(trailer->GetComponent<TruckTrailer>()->carController.Get(),
              PlayerTruck()->GetComponent<VehicleController>());
    EXPECT_TRUE(DescendantByPath(PlayerTruck(), "Static")->activeSelf());
}

TEST_F(Switching, AJobWhoseTrailerIsGoneStillSwitches) {
    Own("Volvo");
    SaveWaitingJob();
    Load();
    Destroy(FindIncludingHidden("Truck/CurtainSide"));
    // The frame makes sure the trailer is really gone before the switch looks for it.
    Step(0.02f);
    List()->Drive("Volvo");
    EXPECT_EQ(Prefs::CurrentTruck(), "Volvo");
    EXPECT_EQ(PlayerTruck()->name, "Volvo");
}

TEST_F(Switching, ACoupledTrailerWarnsAndChangesNothing) {
    Own("Volvo");
    SaveWaitingJob();
    Load();
    // Set after Load, so the scene was built with a waiting trailer and this flag alone makes the
    // switch refuse.
    Prefs::SetIsTrailerContacted(true);
    GameObject* before = PlayerTruck();
    List()->ShowDetail("Volvo");
    ASSERT_TRUE(Press(G("Garage/Detail/Panel/DriveButton")));
    EXPECT_TRUE(Shown(G("Warn")));
    EXPECT_EQ(Prefs::CurrentTruck(), "Renault");
    EXPECT_EQ(PlayerTruck(), before);
    ASSERT_TRUE(Press(G("Warn/Bg/Close")));
    EXPECT_FALSE(Shown(G("Warn")));
}

struct HoldCase {
    const char* name;
    // Both values count down: damage 0 is a wreck and fuel 0 an empty tank.
    float damage, fuel;
    const char* panel;  // shown for the new truck; "" = none
};

// The fixture already derives from gtest's Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class NotStarted : public Switching, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(NotStarted, AWreckedOrEmptyTruckStaysOffWithItsPanelAndABackToAGoodOneStarts) {
    const HoldCase& c = GetParam();
    Own("Volvo");
    Prefs::SetCurrentTruck("Volvo");
    Prefs::SetTruckDamage(c.damage);
    Prefs::SetFuel(c.fuel);
    Prefs::SetCurrentTruck("Renault");
    Load();
    auto* cab = ComponentAtPath<DashboardButtons>("UI/DashBoard");

    List()->Drive("Volvo");
    auto* volvo = PlayerTruck()->GetComponent<VehicleController>();
    EXPECT_FALSE(volvo->engineRunning);
    EXPECT_TRUE(cab->isWreckOrFuelOut);
    EXPECT_TRUE(Shown(c.panel)) << c.panel;

    List()->Drive("Renault");
    EXPECT_TRUE(PlayerTruck()->GetComponent<VehicleController>()->engineRunning);
    // Going back must clear the hold as well as both panels, since the same dashboard serves each
    // truck.
    EXPECT_FALSE(cab->isWreckOrFuelOut);
    EXPECT_FALSE(Shown("UI/DashBoard/TruckDamage/Wreck"));
    EXPECT_FALSE(Shown("UI/DashBoard/Fuel/FuelRunOut"));
}

// A fuel of 0.005 is not zero but must be treated as run out, so the check cannot be a plain
// comparison with 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotStarted,
    ::testing::Values(HoldCase{"Wrecked", 0, 0.8f, "UI/DashBoard/TruckDamage/Wreck"},
                      HoldCase{"EmptyTank", 0.7f, 0, "UI/DashBoard/Fuel/FuelRunOut"},
                      HoldCase{"AlmostEmpty", 0.7f, 0.005f, "UI/DashBoard/Fuel/FuelRunOut"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lh::test
