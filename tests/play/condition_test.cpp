// The truck's condition on the real game: an empty tank and a wreck called out to the road
// service, the stations beside the motorway, and road assistance for a truck stuck off-road.
#include <cmath>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/common/links.hpp"
#include "game/condition/repair_and_gas.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

class ConditionPlay : public PlayFixture {
  protected:
    static float Gauge(const char* name) {
        auto* gauge = ComponentAtPath<Image>(std::string("UI/DashBoard/") + name + "/Radial");
        return gauge ? gauge->fillAmount() : -1;
    }
    static std::string TextAt(std::string_view path) {
        auto* text = ComponentAtPath<Text>(path);
        return text ? text->text : "";
    }
    static RepairAndGas* FirstStation(const char* type) {
        for (RepairAndGas* zone : Scene::Active()->FindObjectsOfType<RepairAndGas>(true)) {
            if (zone->Type == type) return zone;
        }
        return nullptr;
    }
    // A place in the station's frame: +z the way its traffic goes, +x away from the road.
    static Pose NearStation(const RepairAndGas& station, const Vector3& local) {
        const Transform& t = station.transform();
        Vector3 p = t.TransformPoint(local);
        p.y = 0.2f;
        return {p, t.rotation()};
    }
    // Where the truck starts: the saved position of an earlier run, read off a first look at
    // the real scene.
    void StartAt(
        const Pose& pose, const std::function<void()>& alsoSaved = [] {}) {
        Saved([&] {
            Prefs::SetLastPosition(pose.position);
            Prefs::SetLastRotation(pose.rotation);
            Prefs::SetMoney(20000);
            alsoSaved();
        });
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
        // The first start's safety notice sits over the dashboard until it is closed.
        if (Shown("UI/Warn/Close")) Tap("UI/Warn/Close");
    }
    Pose LookAtStation(const char* type, const Vector3& local) {
        StartGame();
        Frames(2);
        RepairAndGas* station = FirstStation(type);
        EXPECT_NE(station, nullptr);
        const Pose pose = station ? NearStation(*station, local) : Pose{};
        StopGame();
        return pose;
    }
    // Drives on until the service offer comes up, then stops.
    bool DriveIntoTheStation() {
        Hold(Control::Gas);
        const bool offered = RunUntil([] { return Shown("UI/RepairGas"); }, 30);
        Release(Control::Gas);
        Hold(Control::Brake);
        RunUntil([] { return Kmh() < 1; }, 10);
        Release(Control::Brake);
        return offered;
    }
    void DriveOn() {
        Hold(Control::Gas);
        EXPECT_TRUE(RunUntil([] { return Kmh() > 15; }, 30)) << Kmh();
        Release(Control::Gas);
    }
};

TEST_F(ConditionPlay, ATankRunDryOnTheMotorwayIsFilledByTheRoadServiceAndTheTruckDrivesOn) {
    // On the right-hand lane, a little before a station.
    const Pose lane = LookAtStation("Gas", {-25, 0, -60});
    StartAt(lane, [] { Prefs::SetFuel(0.0102f); });
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Shown("UI/DashBoard/Fuel/FuelRunOut"); }, 60))
        << Gauge("Fuel");
    Release(Control::Gas);
    EXPECT_FALSE(Truck()->engineRunning);

    ASSERT_TRUE(Tap("UI/DashBoard/Fuel/FuelRunOut"));
    ASSERT_TRUE(Shown("UI/RepairGas"));
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Text").rfind("Call assistance service?", 0), 0u);
    const int cost = static_cast<int>((1 - Gauge("Fuel")) * 1080) + 500;
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Pay/Text"),
              "Pay " + RavoTools::MoneyStr(static_cast<float>(cost)));
    ASSERT_TRUE(Tap("UI/RepairGas/Bg/Pay"));
    EXPECT_FALSE(Shown("UI/RepairGas"));
    EXPECT_FALSE(Shown("UI/DashBoard/Fuel/FuelRunOut"));
    EXPECT_FLOAT_EQ(Gauge("Fuel"), 1);
    EXPECT_FLOAT_EQ(Prefs::Money(), 20000.0f - static_cast<float>(cost));
    EXPECT_TRUE(RunUntil([] { return Truck()->engineRunning; }, 3));
    DriveOn();

    // Refilled for good: the next run starts with a full tank, not another run-out.
    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    Seconds(6);
    EXPECT_FALSE(Shown("UI/DashBoard/Fuel/FuelRunOut"));
    EXPECT_GT(Gauge("Fuel"), 0.99f);
}

TEST_F(ConditionPlay, AStationAtFortyPercentFuelAndConditionPointSixChargesThePartsPrices) {
    const Pose filling = LookAtStation("Gas", {0, 0, -34});
    const Pose workshop = LookAtStation("Repair", {0, 0, -34});
    StartAt(filling, [] {
        Prefs::SetFuel(0.4f);
        Prefs::SetTruckDamage(0.6f);
    });
    ASSERT_TRUE(DriveIntoTheStation());
    const float price = FirstStation("Gas")->price;
    // The tank, as the station read it on the way in: a little under 40 % by now.
    const double tank = Prefs::Fuel();
    EXPECT_NEAR(tank, 0.4, 0.002);
    // (1 - fuel) x 800 litres at the station's price a litre.
    const int litres = 480;
    const int cost = static_cast<int>(std::lround((1 - tank) * 800 * price * 1e4) / 10000);
    const std::string offer = TextAt("UI/RepairGas/Bg/Text");
    EXPECT_NE(offer.find("Fuel Needed : " + std::to_string(litres) + " L"), std::string::npos)
        << offer;
    EXPECT_NE(offer.find("Total Cost : " + RavoTools::MoneyStr(static_cast<float>(cost))),
              std::string::npos)
        << offer;
    ASSERT_TRUE(Tap("UI/RepairGas/Bg/Pay"));
    EXPECT_FLOAT_EQ(Prefs::Money(), 20000.0f - static_cast<float>(cost));
    EXPECT_FLOAT_EQ(Gauge("Fuel"), 1);
    EXPECT_EQ(TextAt("UI/DashBoard/Fuel/Message/Image/Text"), "Truck\r\nRefilled!");
    EXPECT_TRUE(Shown("UI/DashBoard/Fuel/Message"));
    EXPECT_TRUE(Truck()->engineRunning);  // a station leaves the engine as it is
    DriveOn();
    StopGame();

    Saved([&] {
        Prefs::SetLastPosition(workshop.position);
        Prefs::SetLastRotation(workshop.rotation);
    });
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    if (Shown("UI/Warn/Close")) Tap("UI/Warn/Close");
    EXPECT_FLOAT_EQ(Gauge("TruckDamage"), 0.6f);
    ASSERT_TRUE(DriveIntoTheStation());
    const float shopPrice = FirstStation("Repair")->price;
    const int repair = static_cast<int>(std::lround(0.4 * 500 * shopPrice * 1e4) / 10000);
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Pay/Text"),
              "Pay " + RavoTools::MoneyStr(static_cast<float>(repair)));
    const float before = Prefs::Money();
    ASSERT_TRUE(Tap("UI/RepairGas/Bg/Pay"));
    EXPECT_FLOAT_EQ(Prefs::Money(), before - static_cast<float>(repair));
    EXPECT_FLOAT_EQ(Gauge("TruckDamage"), 1);
    EXPECT_EQ(TextAt("UI/DashBoard/TruckDamage/Message/Image/Text"), "Truck\r\nRepaired!");
    DriveOn();
}

TEST_F(ConditionPlay, ATruckWreckedAgainstAWallIsRepairedByTheRoadServiceAndDrivesOn) {
    // Short of a workshop's end wall, beside the station's zone.
    const Pose beforeTheWall = LookAtStation("Repair", {17, 0, -45});
    StartAt(beforeTheWall, [] { Prefs::SetTruckDamage(0.051f); });
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Shown("UI/DashBoard/TruckDamage/Wreck"); }, 40))
        << Gauge("TruckDamage");
    Release(Control::Gas);
    // Wrecked where the workshop's end wall stands (13 past the station's middle).
    const Vector3 wreck =
        FirstStation("Repair")->transform().InverseTransformPoint(Truck()->transform().position());
    EXPECT_NEAR(wreck.z, -13 - 3.5f, 3) << "the truck was wrecked away from the wall";
    EXPECT_FLOAT_EQ(Gauge("TruckDamage"), 0);
    EXPECT_FALSE(Truck()->engineRunning);

    ASSERT_TRUE(Tap("UI/DashBoard/TruckDamage/Wreck"));
    EXPECT_EQ(TextAt("UI/RepairGas/Bg/Pay/Text"), "Pay € 1,000");
    ASSERT_TRUE(Tap("UI/RepairGas/Bg/Pay"));
    EXPECT_FLOAT_EQ(Prefs::Money(), 19000);
    EXPECT_FLOAT_EQ(Gauge("TruckDamage"), 1);
    EXPECT_FALSE(Shown("UI/DashBoard/TruckDamage/Wreck"));
    ASSERT_TRUE(RunUntil([] { return Truck()->engineRunning; }, 3));
    // Back away from the wall.
    Press(Control::Gear);
    Hold(Control::Gas);
    EXPECT_TRUE(RunUntil([] { return Kmh() > 3; }, 20)) << Kmh();
    Release(Control::Gas);
}

TEST_F(ConditionPlay, ATruckStuckOffRoadWithItsTrailerIsRescuedOntoTheRouteFacingTheDestination) {
    const auto job = [] {
        Prefs::Job::SetJobID(7);
        Prefs::Job::SetFrom("Berlin");
        Prefs::Job::SetTo("Leipzig");
        Prefs::Job::SetName("CurtainSide");
        Prefs::Job::SetKm(190);
        Prefs::Job::SetReward(4000);
        Prefs::SetIsTrailerContacted(true);
    };
    // A first look at the route to find a field beside it.
    Saved(job);
    StartGame();
    Frames(2);
    GameObject* route = FindIncludingHidden("NavigationPath");
    ASSERT_NE(route, nullptr);
    Transform* road = nullptr;
    for (Transform* piece : route->transform().children()) {
        if (piece->gameObject().name.rfind("Road", 0) == 0 &&
            (!road || piece->childCount() > road->childCount())) {
            road = piece;
        }
    }
    ASSERT_NE(road, nullptr);
    const Vector3 a = road->GetChild(road->childCount() / 2)->position();
    const Vector3 b = road->GetChild(road->childCount() / 2 + 1)->position();
    const Vector3 along = glm::normalize(b - a);
    const Vector3 field = a + Vector3(along.z, 0, -along.x) * 70.0f + Vector3(0, 0.2f - a.y, 0);
    StopGame();

    // Stuck in the field, nose away from the road.
    StartAt({field, LookRotation(Vector3(-along.z, 0, along.x), kUp)}, job);
    const VehicleController* truck = Truck();
    GameObject* trailer = GameObject::FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr);
    ASSERT_TRUE(Tap("UI/DashBoard/Tow Button"));
    ASSERT_TRUE(Shown("UI/RescueMenu"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(TextAt("UI/RescueMenu/Window/Text")
                  .rfind("Road assistance will take your vehicle to the road for € 500", 0),
              0u);
    ASSERT_TRUE(Tap("UI/RescueMenu/Window/Yes"));
    EXPECT_FALSE(Shown("UI/RescueMenu"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Prefs::Money(), 19500);

    // On the route, on the ground, facing Leipzig.
    const Vector3 at = truck->transform().position();
    float nearest = 1e9f;
    for (Transform* piece : FindIncludingHidden("NavigationPath")->transform().children()) {
        for (Transform* point : piece->children()) {
            nearest = std::min(nearest,
                               glm::distance(Vector3(at.x, 0, at.z),
                                             Vector3(point->position().x, 0, point->position().z)));
        }
    }
    EXPECT_LT(nearest, 0.5f);
    EXPECT_NEAR(at.y, 0.2f, 0.3f);
    const Vector3 leipzig =
        FindIncludingHidden("Areas/DeliverAreas/Leipzig")->transform().position();
    const Vector3 forward = truck->transform().rotation() * Vector3(0, 0, 1);
    EXPECT_GT(glm::dot(glm::normalize(Vector3(leipzig.x - at.x, 0, leipzig.z - at.z)), forward),
              0.5f);

    // And drives on with the trailer behind it.
    Seconds(1);
    Hold(Control::Gas);
    Seconds(12);
    Release(Control::Gas);
    EXPECT_GT(Kmh(), 10);
    EXPECT_EQ(trailer->GetComponent<ConfigurableJoint>()->connectedBody(), truck->rigidbody());
    const Vector3 kingPin =
        DescendantByPath(trailer, "Static/ConnectPoint")->transform().position();
    const Vector3 fifthWheel =
        DescendantByPath(&truck->gameObject(), "Static/ConnectPoint")->transform().position();
    EXPECT_LT(glm::distance(kingPin, fifthWheel), 0.5f);
}

}  // namespace
}  // namespace lh::test
