/*
 * Follows Init from creation through its first frame for each kind of saved state: a first run, a
 * saved position, a coupled or waiting trailer, and a job that cannot be restored. Preferences
 * have to be written before AddInit or StartInit, since vehicles are placed while Init is created.
 * Work left to the first frame, such as hiding the map and building the route, is checked after a
 * Step. The last test does the same with the Main scene loaded in place of the built one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/condition/truck_damage.hpp"
#include "game/save/ravo_tools.hpp"
#include "game/scene/driving_summary.hpp"
#include "platform/sky/date_time.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The dot product of two unit quaternions is 1 or -1 when they describe the same rotation, so the
// sign is dropped.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class StartUp : public DrivingFixture {
  protected:
    StartUp() { BuildScene(); }
};

TEST_F(StartUp, VeryFirstEntryGrantsTheStarterVehiclesAndStartsAtNoonAtTheSpawnPoint) {
    // The rest only means something from an untouched state, so the test stops if the first-run
    // flag is already off.
    ASSERT_TRUE(Prefs::FirstRun());
    Init* init = AddInit();

    EXPECT_TRUE(Prefs::GetTruckBought("Renault"));
    EXPECT_TRUE(Prefs::GetTruckBought("CurtainSide"));
    EXPECT_FALSE(Prefs::FirstRun());
    auto* welcome = ComponentAtPath<Text>("UI/Tutorial(Clone)/Start/Page1/Shadow/Welcome");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->text, "Welcome");

    EXPECT_EQ(Prefs::Time(), TodayNoonTicks());
    // The sky must already show the stored noon at creation, before any frame has run.
    EXPECT_EQ(sky->ticks(), TodayNoonTicks());

    GameObject* truck = TruckObject();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(init->truck.Get(), truck);
    ExpectNear(truck->transform().position(), spawnPoint->transform().position());
    ExpectSameRotation(truck->transform().rotation(), spawnPoint->transform().rotation());
    EXPECT_EQ(VehicleSettings::Instance().controllerType, VehicleSettings::ControllerType::Mobile);
}

TEST_F(StartUp, ASavedPositionIsRestoredAndTheTrafficSpawnerMovesUnderTheTruck) {
    Prefs::SetFirstRun(false);
    Prefs::SetLastPosition({120, 0, -40});
    Prefs::SetLastRotation(Euler(0, 75, 0));
    // Looked up before Init exists: Init moves the spawner under the truck, after which this path
    // would no longer find it.
    GameObject* spawner = FindIncludingHidden("Truck/Camera/TrafficSpawner");
    AddInit();

    GameObject* truck = TruckObject();
    ExpectNear(truck->transform().position(), {120, 0, -40});
    ExpectSameRotation(truck->transform().rotation(), Euler(0, 75, 0));
    EXPECT_EQ(spawner->transform().parent(), &truck->transform());
    ExpectNear(spawner->transform().position(), truck->transform().position());
    // The welcome page belongs to the first run only and must not appear for a returning player.
    EXPECT_EQ(ComponentAtPath<Text>("UI/Tutorial(Clone)/Start/Page1/Shadow/Welcome"), nullptr);
}

TEST_F(StartUp, TheFirstFrameHidesTheMapShowsTheAdsAndStartsTheFade) {
    Prefs::SetMember(false);
    Prefs::SetGrass("Off");
    Init* init = AddInit();
    // Creation shows every section so that it can be set up.
    EXPECT_TRUE(FindIncludingHidden("Map/BerlinRoad")->activeSelf());
    EXPECT_TRUE(FindIncludingHidden("UI/Transition")->activeSelf());
    Step(0.02f);

    EXPECT_TRUE(init->isMapSet);
    EXPECT_FALSE(FindIncludingHidden("Map/BerlinRoad")->activeSelf());
    // activeSelf reads the object's own flag, so this shows that the grass was switched off itself
    // and is not merely hidden along with the road above it.
    EXPECT_FALSE(FindIncludingHidden("Map/BerlinRoad/Grass")->activeSelf());
    EXPECT_FALSE(FindIncludingHidden("Map/Cities/Berlin")->activeSelf());
    EXPECT_TRUE(FindIncludingHidden("Map/LoadMap")->activeSelf());
    EXPECT_FALSE(FindIncludingHidden("Assets/Ads/Interstitial")->activeSelf());
    EXPECT_FALSE(FindIncludingHidden("Assets/Ads/Banner")->activeSelf());
    EXPECT_TRUE(FindIncludingHidden("Assets/Ads/RewardedVideo")->activeSelf());
    EXPECT_EQ(Screen::sleepTimeout, kSleepNever);
    // Without the intro the engine is started at once.
    EXPECT_TRUE(init->truck->GetComponent<VehicleController>()->engineStarting() ||
                init->truck->GetComponent<VehicleController>()->engineRunning);
}

TEST_F(StartUp, ACoupledTrailerIsRestoredBehindTheTruckWithItsSavedRotation) {
    Prefs::SetFirstRun(false);
    SaveJob(true);
    Prefs::SetLastPosition({100, 0, 50});
    Prefs::SetLastRotation(Euler(0, 30, 0));
    // Differs from the truck's 30 degrees on purpose, so that a trailer that simply copied the
    // truck's rotation would be noticed.
    Prefs::SetLastTrailerRotation(Euler(0, 20, 0));
    Init* init = AddInit();

    GameObject* truck = TruckObject();
    GameObject* trailer = FindIncludingHidden("Truck/CurtainSide");
    ASSERT_NE(trailer, nullptr);
    EXPECT_EQ(init->trailerTransform.Get(), trailer);
    EXPECT_TRUE(init->isTrailer);
    ExpectSameRotation(truck->transform().rotation(), Euler(0, 30, 0));
    ExpectSameRotation(trailer->transform().rotation(), Euler(0, 20, 0));

    auto* joint = trailer->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), truck->GetComponent<Rigidbody>());
    const Vector3 truckPoint =
        DescendantByPath(truck, "Static/ConnectPoint")->transform().localPosition();
    // The sideways part is forced to 0, so the trailer hangs on the truck's centre line whatever
    // the x of the connect point.
    ExpectNear(joint->connectedAnchor(), {0, truckPoint.y, truckPoint.z});
    const Vector3 trailerPoint =
        DescendantByPath(trailer, "Static/ConnectPoint")->transform().localPosition();
    // The trailer's origin is found by going back from the truck's connect point. The half turn on
    // the yaw of 20 reverses the forward offset but leaves the height alone, which is why the
    // height goes in as a positive number. A point at (0, -1, 5), for example, puts the origin 1
    // above and 5 behind the connection.
    const Vector3 expected =
        DescendantByPath(truck, "Static/ConnectPoint")->transform().position() +
        Euler(0, 20 - 180, 0) * Vector3(0, std::fabs(trailerPoint.y), trailerPoint.z);
    ExpectNear(trailer->transform().position(), expected);

    // A coupled trailer is moved by physics through the joint, so it must not be kinematic, and
    // the separate Static parts of both vehicles are off. The waiting trailer further down is the
    // exact opposite.
    EXPECT_FALSE(trailer->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(DescendantByPath(truck, "Static")->activeSelf());
    EXPECT_FALSE(DescendantByPath(trailer, "Static")->activeSelf());
    auto* damage = trailer->GetComponent<TruckDamage>();
    ASSERT_NE(damage, nullptr);
    EXPECT_TRUE(damage->isTrailer);
    EXPECT_EQ(currentJob->text, "To: Leipzig, " + RavoTools::MoneyStr(1234, false));

    Step(0.02f);
    // The route appears only after the first frame, and this lookup is for visible objects, unlike
    // FindIncludingHidden used for the waiting trailer.
    GameObject* route = GameObject::Find("NavigationPath");
    ASSERT_NE(route, nullptr) << "the route is built and shown";
    EXPECT_NE(route->transform().Find("BerlinExit(Clone)"), nullptr);
    EXPECT_NE(route->transform().Find("LeipzigEnter(Clone)"), nullptr);
    EXPECT_NE(FindIncludingHidden("Areas/DeliverAreas/Leipzig/ParkSpot(Clone)"), nullptr);
}

// No trailer rotation is stored here, so the truck's -60 degrees have to be used for both.
TEST_F(StartUp, ACoupledTrailerWithoutASavedRotationTakesTheTrucks) {
    Prefs::SetFirstRun(false);
    SaveJob(true);
    Prefs::SetLastPosition({100, 0, 50});
    Prefs::SetLastRotation(Euler(0, -60, 0));
    AddInit();
    ExpectSameRotation(FindIncludingHidden("Truck/CurtainSide")->transform().rotation(),
                       Euler(0, -60, 0));
}

// Where the truck was saved, and whether it then has to make room for the trailer and whether the
// arrow points to the pick-up.
struct WaitingCase {
    const char* name;
    Vector3 truckAt;
    bool truckMovedAside;
    bool arrowShown;
};

class WaitingTrailer : public StartUp, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(WaitingTrailer, WaitsAtThePickUpWithTheTruckMovedOffItsSpot) {
    const WaitingCase& c = GetParam();
    Prefs::SetFirstRun(false);
    SaveJob(false);
    Prefs::SetLastPosition(c.truckAt);
    Prefs::SetLastRotation(Identity());
    Init* init = AddInit();

    GameObject* truck = TruckObject();
    GameObject* trailer = FindIncludingHidden("Truck/CurtainSide");
    ASSERT_NE(trailer, nullptr);
    const Transform& aside =
        FindIncludingHidden("Areas/SpawnPoints/Berlin/TruckSpawn")->transform();
    // A truck saved on the trailer's spot takes both position and rotation from the TruckSpawn
    // point; otherwise it stays where it was saved.
    if (c.truckMovedAside) {
        ExpectNear(truck->transform().position(), aside.position());
        ExpectSameRotation(truck->transform().rotation(), aside.rotation());
    } else {
        ExpectNear(truck->transform().position(), c.truckAt);
    }
    ExpectNear(
        trailer->transform().position(),
        FindIncludingHidden("Areas/SpawnPoints/Berlin/TrailerSpawn")->transform().position());
    // Held in place until it is coupled, with the Static parts of both vehicles switched on.
    EXPECT_TRUE(trailer->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(DescendantByPath(truck, "Static")->activeSelf());
    EXPECT_TRUE(DescendantByPath(trailer, "Static")->activeSelf());
    EXPECT_EQ(FindIncludingHidden("Truck/Arrow")->activeSelf(), c.arrowShown);
    EXPECT_FALSE(init->isTrailer);
    // The job itself is kept while the trailer waits; only the coupling is still to come.
    EXPECT_EQ(Prefs::Job::JobID(), 5);

    Step(0.02f);
    GameObject* route = FindIncludingHidden("NavigationPath");
    ASSERT_NE(route, nullptr) << "the route is built hidden";
    EXPECT_FALSE(route->activeSelf());
}

// The three places cover overlapping the trailer, standing near it without overlap, and being far
// off. Only the last needs the arrow, and only the first moves the truck.
INSTANTIATE_TEST_SUITE_P(Cases, WaitingTrailer,
                         ::testing::Values(WaitingCase{"OnTheSpawn", {42, 0, 0}, true, false},
                                           WaitingCase{"InTheDepot", {60, 0, 20}, false, false},
                                           WaitingCase{"FarAway", {-500, 0, 0}, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct DroppedCase {
    const char* name;
    const char* trailer;
    const char* from;
};

class DroppedJob : public StartUp, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedJob, ATrailerThatCannotBeSpawnedDropsTheJobAndStartUpGoesOn) {
    const DroppedCase& c = GetParam();
    Prefs::SetFirstRun(false);
    SaveJob(true, c.trailer, c.from);
    // SaveJob was told the trailer is coupled; this clears the contact flag again before Init
    // starts.
    Prefs::SetIsTrailerContacted(false);
    Init* init = StartInit();

    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FALSE(Prefs::IsTrailerContacted());
    // Dropping the job clears its number, but the stored trailer name stays as it was.
    EXPECT_EQ(Prefs::Job::Name(), c.trailer);
    // The frame lets a removal at its end take effect, and also reaches the map set-up, which must
    // happen although the job was lost.
    Step(0.02f);
    EXPECT_EQ(FindIncludingHidden("Truck/CurtainSide"), nullptr)
        << "no half-spawned trailer is left";
    EXPECT_EQ(init->KMLeft.Get(), kmLeft);
    EXPECT_TRUE(init->isMapSet);
    EXPECT_EQ(FindIncludingHidden("NavigationPath"), nullptr);
}

// One case has a trailer nobody knows in a valid city, the other a valid trailer in a city without
// a spawn point, so each lookup fails on its own.
INSTANTIATE_TEST_SUITE_P(Cases, DroppedJob,
                         ::testing::Values(DroppedCase{"UnknownTrailer", "NoSuchTrailer", "Berlin"},
                                           DroppedCase{"NoSpawnPoint", "CurtainSide", "Atlantis"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StartUp, ResolutionOneIsLeftAloneAtStartUp) {
    Prefs::SetResolution(1);
    // The count is taken beforehand and compared afterwards, so changes made earlier do not
    // matter.
    const int changes = Screen::resolutionChanges();
    StartInit();
    EXPECT_EQ(Screen::resolutionChanges(), changes);
}

TEST_F(StartUp, TheFirstFrameRecordsTheScreenAndTheSteeringWheelOnce) {
    // The wheel's centre on the screen: a 1280x720 canvas shown on 1920x1080 pixels, the
    // wheel 100 units right of and 50 below the middle.
    auto* canvas = Path("UI")->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = 0;
    Path("UI")->AddComponent<RectTransform>();
    Path("UI/Controls")->AddComponent<RectTransform>();
    Path("UI/Controls/SteeeringWheel")->AddComponent<RectTransform>();
    auto* wheel = Path("UI/Controls/SteeeringWheel/Steering Wheel")->AddComponent<RectTransform>();
    wheel->SetAnchoredPosition({100, -50});
    Screen::SetNativeSize(1920, 1080);
    StartInit();
    const Store& store = Store::Instance();
    // The canvas is 1280 wide and the screen 1920, a scale of 1.5. The wheel's offset of (100,
    // -50) becomes (150, -75) pixels, measured from the screen centre at (960, 540), so 1110 and
    // 465 are stored.
    EXPECT_FLOAT_EQ(store.GetFloat("steerx"), 960 + 150);
    EXPECT_FLOAT_EQ(store.GetFloat("steery"), 540 - 75);
    EXPECT_EQ(store.GetInt("width"), 1920);
    EXPECT_EQ(store.GetInt("height"), 1080);
}

// Does not call BuildScene, because its objects come from the loaded scene.
class MainScene : public DrivingFixture {};

TEST_F(MainScene, StartsFromASavedCoupledJob) {
    // The saved state comes first: the scene's Init restores it as the scene loads.
    Prefs::SetFirstRun(false);
    SaveJob(true);
    Prefs::SetLastPosition({10, 1, 10});
    Prefs::SetLastRotation(Euler(0, 90, 0));
    const auto roots = LoadScene("Main");
    ASSERT_FALSE(roots.empty());
    // Also stored in the fixture's own member, so that its helpers work with the loaded camera.
    camera = FindIncludingHidden("Main Camera");
    ASSERT_NE(camera, nullptr);
    Init* init = camera->GetComponent<Init>();
    // An Init that came with the scene is used as it is; one is added only if the camera has none,
    // so there are never two on it.
    if (!init) init = AddInit();
    Step(0.02f, 3);

    ASSERT_TRUE(init->truck);
    EXPECT_EQ(init->truck->transform().parent(), &FindIncludingHidden("Truck")->transform());
    EXPECT_TRUE(init->isTrailer);
    EXPECT_NE(GameObject::Find("NavigationPath"), nullptr);
    EXPECT_TRUE(init->isMapSet);
    // The summary line is searched for parts rather than compared whole, so other fields in it can
    // change without breaking this test.
    EXPECT_NE(DrivingSummaryLine().find("truck=Renault"), std::string::npos);
    EXPECT_NE(DrivingSummaryLine().find("Berlin->Leipzig"), std::string::npos);
}

}  // namespace
}  // namespace lh::test
