/*
 * Checks where road assistance puts the truck, what it costs and the state the game is left in.
 * Without a trailer the truck goes to the nearest spawn point; with one it goes to the nearest
 * control point of the route, facing the driving direction, and the trailer is coupled again
 * behind it. ShowUI stops time and Rescue starts it again, so the tests check both the place and
 * the clock. These tests run with a real PhysicsWorld and a ground box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/layers.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/scene/navigation_path.hpp"
#include "platform/spline/spline.hpp"
#include "tests/game/condition/condition_fixture.hpp"

namespace lh::test {
namespace {

class RescueTest : public ConditionFixture {
  protected:
    RescueTest() {
        loop.AddSystem(SystemSlot::Physics, &physics);
        GameObject* ground = Make("Ground");
        ground->layer = Layers::NameToLayer("Road");
        ground->transform().SetPosition({0, -1, 0});
        // The box is 2 high and centred at y = -1, so its top lies at y = 0, and it is wide enough
        // to be under all the places used here.
        ground->AddComponent<BoxCollider>()->SetSize({4000, 2, 4000});
        // The fixture has set the fixed step to 0; finding 0.02 afterwards shows that the rescue
        // took it from these settings.
        VehicleSettings::Instance().fixedTimeStep = 0.02f;
        truckObject->transform().SetPosition({500, 0.2f, 500});
    }
    // The physics world is a member of this class and is destroyed before the members of the base
    // class. The loop must let go of it first, and the scene with its bodies and colliders must be
    // gone while the world still exists.
    ~RescueTest() override {
        loop.RemoveSystem(&physics);
        scene.reset();
    }

    GameObject* AddSpawnPoint(const char* name, const Vector3& trailerSpot,
                              const Vector3& truckSpot, float heading = 0) {
        GameObject* point = Path(Path(At("Areas"), "SpawnPoints"), name);
        Path(point, "TrailerSpawn")->transform().SetPosition(trailerSpot);
        Path(point, "TruckSpawn")
            ->transform()
            .SetPositionAndRotation(truckSpot, Euler(0, heading, 0));
        return point;
    }
    // A route piece along +x from `start`, one control point every 20 units.
    GameObject* AddRoutePiece(const std::string& name, const Vector3& start,
                              bool drawnAsDriven = true) {
        // Pieces share one parent, which is made with the first piece, so a test can lay several
        // side by side.
        GameObject* route = At("NavigationPath");
        if (!route) route = Make("NavigationPath");
        GameObject* piece = Make(name.c_str(), route);
        Scene::LifecycleBatch batch(*scene);
        piece->AddComponent<Spline>();
        // Only a piece drawn against the traffic gets this component; the others show what happens
        // without it.
        if (!drawnAsDriven) piece->AddComponent<NavigationPath>()->IsArrowsStraight = false;
        for (int i = 0; i < 5; ++i) {
            Make(std::to_string(i).c_str(), piece)
                ->transform()
                .SetPosition(start + Vector3(20.0f * i, 0.3f, 0));
        }
        return piece;
    }
    void CoupleTrailer() {
        MakeTrailer(true);
        // The coupling point lies 1.5 behind the truck's origin and 6 ahead of the trailer's. In
        // line, the trailer's origin therefore ends up 7.5 behind the truck's.
        Path(truckObject, "Static/ConnectPoint")->transform().SetLocalPosition({0, 1.25f, -1.5f});
        Path(trailerObject, "Static/ConnectPoint")->transform().SetLocalPosition({0, 0.05f, 6});
        Scene::LifecycleBatch batch(*scene);
        trailerObject->AddComponent<ConfigurableJoint>();
    }
    GameObject* AddTraffic(const char* name, const Vector3& at) {
        GameObject* car = Make(name);
        // The collider sits on a child, so clearing the traffic has to lead from the collider that
        // was hit to the car above it.
        GameObject* sensor = Make("Player Sensor", car);
        car->transform().SetPosition(at);
        auto* body = car->AddComponent<Rigidbody>();
        // Kinematic and without gravity, the car stays exactly where the test puts it.
        body->SetKinematic(true);
        body->SetUseGravity(false);
        auto* box = sensor->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({2, 2, 4});
        return car;
    }
    Vector3 TruckAt() const { return truckObject->transform().position(); }
    Vector3 Forward() const { return truckObject->transform().rotation() * Vector3(0, 0, 1); }
    void ExpectClosedAndRunning() {
        EXPECT_FALSE(Shown("UI/RescueMenu"));
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    }

    PhysicsWorld physics;
};

TEST_F(RescueTest, TheMenuPausesTheGameAndNamesTheNearestSpawnPoint) {
    // The truck stands at x = 500, so Berlin is about 50 away and Leipzig about 400. The farther
    // one is added first, so the choice cannot come from the order.
    AddSpawnPoint("Leipzig", {900, 0, 500}, {910, 0.2f, 500});
    AddSpawnPoint("Berlin", {450, 0, 500}, {460, 0.2f, 500});
    rescue->ShowUI();
    EXPECT_TRUE(Shown("UI/RescueMenu"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0);
    // Only the first 49 characters are compared, up to the space after the city, since the wording
    // beyond them does not matter here.
    EXPECT_EQ(TextAt("UI/RescueMenu/Window/Text").substr(0, 49),
              "Road assistance will take your vehicle to Berlin ");
    EXPECT_EQ(TextAt("UI/RescueMenu/Window/Yes/Text"), "Pay € 500");
    EXPECT_EQ(TextAt("UI/RescueMenu/Window/Video/Text"), "Watch Video");
    rescue->HideUI();
    ExpectClosedAndRunning();

    // A trailer changes the destination from a city to the road, and the text must say so.
    CoupleTrailer();
    rescue->ShowUI();
    EXPECT_EQ(TextAt("UI/RescueMenu/Window/Text").substr(0, 55),
              "Road assistance will take your vehicle to the road for ");
}

TEST_F(RescueTest, OfTwoSpawnPointsAtTheSameDistanceTheFirstIsUsedAndPaidFor) {
    // Both the trailer spots and the truck spots of the two points are equally far from the truck,
    // so only the order in the scene decides.
    AddSpawnPoint("Prague", {600, 0, 500}, {610, 0.2f, 520}, 90);
    AddSpawnPoint("Vienna", {400, 0, 500}, {390, 0.2f, 480}, 0);
    rescue->ShowUI();
    EXPECT_NE(TextAt("UI/RescueMenu/Window/Text").find(" to Prague for "), std::string::npos);
    rescue->Rescue(false);
    EXPECT_NEAR(glm::distance(TruckAt(), Vector3(610, 0.2f, 520)), 0, 1e-3);
    // A heading of 90 degrees turns the forward direction from +z to +x.
    EXPECT_NEAR(Forward().x, 1, 1e-4);
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000 - 500);
    EXPECT_FLOAT_EQ(Prefs::MoneySpent(), 500);
    ExpectClosedAndRunning();
}

TEST_F(RescueTest, AWatchedVideoRescuesForFreeAndAPaidOneTakesThePriceEvenWhenShort) {
    AddSpawnPoint("Munich", {0, 0, 0}, {0, 0.2f, 0});
    rescue->ShowUI();
    rescue->Video();
    ASSERT_EQ(ads->tags, std::vector<std::string>{"Rescue"});
    // Stands for the reward arriving after the video; asking for the video alone does not move the
    // truck.
    FindLinkInScene<RescueRewardLink>()->RescueFromAd();
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000);
    ExpectClosedAndRunning();

    Prefs::SetMoney(100);
    rescue->ShowUI();
    rescue->Rescue(false);
    // 100 - 500 = -400: the price is taken in full and the balance may go below zero.
    EXPECT_FLOAT_EQ(Prefs::Money(), -400);
}

TEST_F(RescueTest, WithATrailerTheTruckGoesOnTheRouteFacingTheWayItIsDriven) {
    struct Case {
        const char* piece;
        bool drawnAsDriven;
        float forwardX;  // along the drawn direction (+x) or turned round
    };
    // The truck faces along the drawn points unless IsArrowsStraight is false or the piece's name
    // contains "enter", in upper or lower case. Those two cases turn it round.
    for (const Case& c :
         {Case{"RoadBerlinLeipzig(Clone)", true, 1}, Case{"RoadLeipzigBerlin(Clone)", false, -1},
          Case{"LeipzigEnter(Clone)", true, -1}, Case{"dRiVeENTERs", true, -1}}) {
        SCOPED_TRACE(c.piece);
        // The route and trailer of the previous pass are destroyed, and a frame passes before new
        // ones are made under the same names.
        if (GameObject* old = At("NavigationPath")) Destroy(old);
        if (trailerObject) Destroy(trailerObject);
        Step();
        CoupleTrailer();
        // At x = 547 the point at 540 is 7 away along the road and the one at 560 is 13 away. The
        // truck starts turned and tilted, so its final heading can only come from the rescue.
        truckObject->transform().SetPositionAndRotation({547, 0.2f, 530}, Euler(0, 200, 30));
        // A piece far away, added first, shows that distance and not order picks the route.
        AddRoutePiece("Far", {0, 0, -800});
        AddRoutePiece(c.piece, {500, 0, 500}, c.drawnAsDriven);
        rescue->ShowUI();
        rescue->Rescue(false);
        ExpectClosedAndRunning();
        // The third point, at (540, 0.3, 500), is the nearest; the truck stands on the ground.
        EXPECT_NEAR(glm::distance(TruckAt(), Vector3(540, 0.2f, 500)), 0, 1e-3);
        EXPECT_NEAR(Forward().x, c.forwardX, 1e-3);
        EXPECT_NEAR(Forward().y, 0, 1e-3);
        // Coupled again: turned as the truck, its king pin over the fifth wheel.
        EXPECT_NEAR(glm::dot(trailerObject->transform().rotation() * Vector3(0, 0, 1), Forward()),
                    1, 1e-4);
        const Vector3 kingPin =
            DescendantByPath(trailerObject, "Static/ConnectPoint")->transform().position();
        const Vector3 fifthWheel =
            DescendantByPath(truckObject, "Static/ConnectPoint")->transform().position();
        // Only the horizontal distance counts, as the two points have different heights. With the
        // truck at x = 540 facing +x, both should lie at 538.5.
        EXPECT_NEAR(std::hypot(kingPin.x - fifthWheel.x, kingPin.z - fifthWheel.z), 0, 1e-3);
        EXPECT_FALSE(trailerObject->GetComponent<Rigidbody>()->isKinematic());
        // The rescue has switched the fixed step back on; it goes to 0 again so that the frame at
        // the start of the next pass runs no physics.
        Time::SetFixedDeltaTime(0);
    }
}

TEST_F(RescueTest, TrafficStandingOnTheDropOffPointIsCleared) {
    CoupleTrailer();
    truckObject->transform().SetPosition({545, 0.2f, 540});
    AddRoutePiece("RoadPragueVienna", {500, 0, 500});
    // The drop-off is the route point at (540, 0.3, 500). This car is about 10 units from it and
    // must go; the next one is 20 away and must stay.
    GameObject* near = AddTraffic("Car1", {541, 0.3f, 510});
    GameObject* far = AddTraffic("Car2", {540, 0.3f, 520});
    Step();  // the cars' colliders join the world
    rescue->Rescue(true);
    EXPECT_FALSE(near->activeSelf());
    EXPECT_TRUE(far->activeSelf());
}

TEST_F(RescueTest, WithNowhereToGoNothingMovesNothingIsChargedAndTheGameRunsOn) {
    const Vector3 before = TruckAt();
    // Without a trailer there is no spawn point to go to, with one there is no route. Both must
    // still close the menu and start time again.
    for (bool trailer : {false, true}) {
        SCOPED_TRACE(trailer);
        if (trailer) CoupleTrailer();
        rescue->ShowUI();
        rescue->Rescue(false);
        EXPECT_EQ(TruckAt(), before);
        EXPECT_FLOAT_EQ(Prefs::Money(), 10000);
        ExpectClosedAndRunning();
        Time::SetFixedDeltaTime(0);
    }
}

TEST_F(RescueTest, ARunawayTruckIsRescuedAtTheNextSlowUpdateFreeAndWithoutTheMenu) {
    AddSpawnPoint("Milan", {100, 0, 100}, {110, 0.2f, 100});
    // Half speed at the start shows that the rescue itself sets the time scale to 1, although no
    // menu had stopped it.
    Time::SetTimeScale(0.5f);
    truck->speed = 300;
    inputs->GetValues2();
    EXPECT_NEAR(glm::distance(TruckAt(), Vector3(110, 0.2f, 100)), 0, 1e-3);
    EXPECT_FLOAT_EQ(Prefs::Money(), 10000);
    ExpectClosedAndRunning();
}

}  // namespace
}  // namespace lh::test
