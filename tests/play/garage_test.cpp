// The garage played on the real game: the menu opened with its own button, every choice a
// tap at the real layout.
#include <string>

#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "game/garage/mouse_orbit.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/truck_trailer.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

// The trailing slash is needed because G appends to it directly: G("Buy/Sure") gives
// UI/SettingsPanel/Garage/Buy/Sure.
constexpr const char* kGarage = "UI/SettingsPanel/Garage/";

std::string G(std::string_view path) { return kGarage + std::string(path); }
std::string Card(std::string_view truck) {
    return G("Garage/ScrollView/Viewport/Content/") + std::string(truck);
}

class GarageTest : public PlayFixture {
  protected:
    // What an earlier session of the player left: money, level, trucks owned.
    void StartWith(float money, int level) {
        // The values are written while a first game is running; Restart then brings up a second
        // one that begins with them.
        StartGame();
        Prefs::SetMoney(money);
        Prefs::SetLevel(level);
        Restart();
    }
    // The menu's own button, then its garage tab. False while the menu cannot be opened.
    bool OpenGarage() {
        Press(Control::Pause);
        Frames(30);
        if (!Shown("UI/SettingsPanel")) return false;
        // The tab is tapped only when another page is in front. The tap's own result is ignored,
        // because the last line decides whether the garage is really there.
        if (!Shown(G("Garage"))) Tap("UI/SettingsPanel/Header/Garage");
        Frames(5);
        return Shown(G("Garage"));
    }
    void CloseMenu() {
        Tap("UI/SettingsPanel/Header/Close");
        RunUntil([] { return !Shown("UI/SettingsPanel"); }, 3);
        Seconds(2);  // the game's clock ramps back
    }
    static GameObject* TruckObject() {
        VehicleController* vc = Truck();
        return vc ? &vc->gameObject() : nullptr;
    }
    // Gives -1 when the gauge's image is not found.
    static float FuelGauge() {
        auto* gauge = ComponentAtPath<Image>("UI/DashBoard/Fuel/Radial");
        return gauge ? gauge->fillAmount() : -1;
    }
    // Reads the detail map of the part's shared material, so that a paint is compared as a texture
    // object and not by a colour value. Null when the truck part has no renderer or no material.
    static std::shared_ptr<Texture> Paint(GameObject* truck, const char* part) {
        auto* r = ComponentUnderPath<MeshRenderer>(truck, std::string("Chassis/") + part);
        return r && r->sharedMaterial() ? r->sharedMaterial()->GetTexture("_DetailAlbedoMap")
                                        : nullptr;
    }
    // A slot counts as fitted as soon as its holder has a child, whichever option that is.
    static bool Fitted(GameObject* truck, const char* slot) {
        GameObject* holder = DescendantByPath(truck, slot);
        return holder && holder->transform().childCount() > 0;
    }
};

// A macro and not a method, because a failed ASSERT_TRUE returns from the function it stands in:
// expanded here it ends the test itself, while inside a helper it would only leave the helper.
#define OPEN_GARAGE_OR_FAIL() ASSERT_TRUE(OpenGarage()) << "the in-game menu opens"

// The money goes from 100,000 to 22,000 with the 78,000 truck, then to 18,500 with 3,500 for the
// paint and the three parts together. The restart at the end shows that truck, colour and parts
// were all saved.
TEST_F(GarageTest, BuyTheVolvoDriveItThenPaintAndFitItAndFindItAllAfterARestart) {
    StartWith(100000, 8);
    ASSERT_TRUE(StartEngineAndWait());
    // Driving off first takes the truck away from its starting place, so a Volvo put down there,
    // and not where the Renault stopped, would fail the half-metre check.
    Hold(Control::Gas);
    Seconds(4);
    Release(Control::Gas);
    Hold(Control::Brake);
    ASSERT_TRUE(RunUntil([] { return Kmh() < 0.2f; }, 20));
    Release(Control::Brake);
    Seconds(1);
    OPEN_GARAGE_OR_FAIL();

    // Both values are taken before the swap, because afterwards TruckObject returns the Volvo.
    const float renaultFuel = FuelGauge();
    const Vector3 where = TruckObject()->transform().position();
    ASSERT_TRUE(Tap(Card("Volvo")));
    ASSERT_TRUE(Tap(G("Garage/Detail/Panel/BuyButton")));
    ASSERT_TRUE(Tap(G("Buy/Sure/Yes")));
    EXPECT_EQ(Prefs::Money(), 100000 - 78000);
    ASSERT_TRUE(Tap(G("Garage/Detail/Panel/DriveButton")));

    GameObject* volvo = TruckObject();
    ASSERT_NE(volvo, nullptr);
    EXPECT_EQ(volvo->name, "Volvo");
    EXPECT_LT(glm::distance(volvo->transform().position(), where), 0.5f);
    EXPECT_EQ(Paint(volvo, "Head"), Textures().Find("Truck/Colors/" + Prefs::TruckTopColor()));
    // Prefs::Fuel answers for the current truck, so the Renault is made current for one reading,
    // to see that the swap saved what its gauge showed. The Volvo has to be put back, since the
    // rest of the test and the restart expect it.
    Prefs::SetCurrentTruck("Renault");
    EXPECT_FLOAT_EQ(Prefs::Fuel(), renaultFuel);
    Prefs::SetCurrentTruck("Volvo");

    CloseMenu();
    Hold(Control::Gas);
    EXPECT_TRUE(RunUntil([] { return Kmh() > 20; }, 30)) << Kmh();
    Release(Control::Gas);

    OPEN_GARAGE_OR_FAIL();
    ASSERT_TRUE(Tap(G("Garage/Title/ShowCustomise")));
    ASSERT_TRUE(Tap(G("Customise/Colors/Head/Blue")));
    for (const char* option : {"Top/1", "Middle/1", "Bottom/1"}) {
        ASSERT_TRUE(Tap(G("Customise/Options/") + option)) << option;
    }
    ASSERT_TRUE(Tap(G("Customise/Apply")));
    ASSERT_TRUE(Tap(G("Customise/Sure/Bg/Yes")));
    EXPECT_EQ(Prefs::Money(), 22000 - 500 - 3000);

    Restart();
    Frames(10);
    GameObject* again = TruckObject();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, "Volvo");
    EXPECT_EQ(Paint(again, "Head"), Textures().Find("Truck/Colors/Blue"));
    // The top part hangs below the head, the other two straight below the chassis upgrade holder.
    for (const char* slot :
         {"Chassis/Head/Upgrade/Top", "Chassis/Upgrade/Middle", "Chassis/Upgrade/Bottom"}) {
        EXPECT_TRUE(Fitted(again, slot)) << slot;
    }
}

// The job is written straight into the saved values and the restart spawns its trailer, so the
// test needs no visit to the job board.
TEST_F(GarageTest, SwitchingDuringAJobKeepsTheTrailerForTheNewTruck) {
    StartGame();
    Prefs::SetLevel(8);
    Prefs::SetTruckBought("Volvo");
    Prefs::Job::SetJobID(3);
    Prefs::Job::SetName("CurtainSide");
    Prefs::Job::SetFrom("Berlin");
    Prefs::Job::SetTo("Leipzig");
    Prefs::Job::SetReward(1500);
    Prefs::Job::SetKm(190);
    Prefs::SetCurrentCity("Berlin");
    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    GameObject* trailer = FindIncludingHidden("Truck/CurtainSide");
    ASSERT_NE(trailer, nullptr);
    OPEN_GARAGE_OR_FAIL();

    ASSERT_TRUE(Tap(Card("Volvo")));
    ASSERT_TRUE(Tap(G("Garage/Detail/Panel/DriveButton")));
    Frames(2);
    EXPECT_EQ(TruckObject()->name, "Volvo");
    // Compares pointers: the very trailer from before the swap must still be there, not a new one
    // with the same name.
    EXPECT_EQ(FindIncludingHidden("Truck/CurtainSide"), trailer);
    EXPECT_EQ(Prefs::Job::JobID(), 3);
    // Truck() is asked again here, as the trailer has to point at the Volvo's controller and no
    // longer at the Renault's.
    EXPECT_EQ(trailer->GetComponent<TruckTrailer>()->carController.Get(), Truck());
}

TEST_F(GarageTest, TooLittleMoneyShowsNeedMoneyAndBuysNothing) {
    StartWith(100, 5);
    ASSERT_TRUE(StartEngineAndWait());
    OPEN_GARAGE_OR_FAIL();
    ASSERT_TRUE(Tap(Card("Daf")));
    ASSERT_TRUE(Tap(G("Garage/Detail/Panel/BuyButton")));
    // With 100 in hand the buy button leads to the NeedMoney panel in place of the question, so
    // there is no Yes to tap and the balance stays at 100.
    EXPECT_TRUE(Shown(G("Buy/NeedMoney")));
    EXPECT_FALSE(Shown(G("Buy/Sure")));
    EXPECT_EQ(Prefs::Money(), 100);
    EXPECT_FALSE(Prefs::GetTruckBought("Daf"));
    EXPECT_EQ(TruckObject()->name, "Renault");
}

TEST_F(GarageTest, DraggingThePreviewTurnsTheTruck) {
    StartWith(1000, 1);
    ASSERT_TRUE(StartEngineAndWait());
    OPEN_GARAGE_OR_FAIL();
    ASSERT_TRUE(Tap(G("Garage/Title/ShowCustomise")));
    auto* orbit = ComponentAtPath<MouseOrbit>("Assets/TruckDetail/Camera");
    ASSERT_NE(orbit, nullptr);
    const float yaw = orbit->x;
    const auto centre = CentreOf(G("Customise/Preview/RawImage"));
    ASSERT_TRUE(centre);
    Drag(*centre, *centre + Vector2(150, 0), 0.5f);
    // Only the size of the turn counts, not its direction: dragging 150 to the right may raise or
    // lower the angle, as long as it changes by more than 20.
    EXPECT_GT(std::abs(orbit->x - yaw), 20);
    // The first truck keeps its paint: no swatches, and a line saying so in their place.
    EXPECT_FALSE(Shown(G("Customise/Colors")));
    EXPECT_TRUE(Shown(G("Customise/NoPaint")));
}

}  // namespace
}  // namespace lh::test
