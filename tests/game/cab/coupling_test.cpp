/*
 * Checks coupling from both ends: the click that joins the trailer to the truck, and the trigger
 * zone that shows the button for it. The fixture places a loose trailer just behind the truck and
 * adds the dashboard last, so that component sets itself up with both vehicles present. The tests
 * then call the click and trigger handlers directly, without relying on physics to bring the parts
 * together.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/configurable_joint.hpp"
#include "game/cab/connect_collider.hpp"
#include "game/cab/dashboard_buttons.hpp"
#include "tests/game/cab/cab_fixture.hpp"

namespace lh::test {
namespace {

class CouplingTest : public CabFixture {
  protected:
    CouplingTest() {
        Time::SetFixedDeltaTime(0);
        GameObject* camera = Make("Main Camera");
        camera->tag = "MainCamera";
        init = camera->AddComponent<FakeDrivingScene>();
        Path(truckObject, "Static/ConnectPoint")->transform().SetLocalPosition({0, 1.25f, -1.7f});
        MakeTrailer(false);
        {
            Scene::LifecycleBatch batch(*scene);
            joint = trailerObject->AddComponent<ConfigurableJoint>();
        }
        trailerBody = trailerObject->GetComponent<Rigidbody>();
        // A kinematic body stays where it is put until coupling; the click must clear the flag so
        // that the joint can pull the trailer.
        trailerBody->SetKinematic(true);
        Path(trailerObject, "Static/ConnectPoint")->transform().SetLocalPosition({0, -1.25f, 5.2f});
        // This puts the trailer's connect point at z = -8 + 5.2 = -2.8, which is 1.1 behind the
        // truck's at -1.7, so coupling has to move it.
        trailerObject->transform().SetPosition({0, 0, -8});
        db = AddDashboard();
    }
    FakeDrivingScene* init = nullptr;
    ConfigurableJoint* joint = nullptr;
    Rigidbody* trailerBody = nullptr;
    DashboardButtons* db = nullptr;
};

TEST_F(CouplingTest, ConnectTrailerJoinsItAtTheFifthWheelAndShowsTheRoute) {
    At("UI/Controls/ConnectTrailer")->SetActive(true);
    truck->lowBeamHeadLightsOn = true;
    db->OnClick("ConnectTrailer");
    EXPECT_EQ(joint->connectedBody(), body);
    EXPECT_EQ(joint->connectedAnchor(), Vector3(0, 1.25f, -1.7f));
    const Vector3 p = trailerObject->transform().position();
    // The trailer moves until both connect points meet: y = 1.25 + 1.25 = 2.5 and z = -1.7 - 5.2 =
    // -6.9.
    EXPECT_NEAR(p.y, 2.5f, 1e-4);
    EXPECT_NEAR(p.z, -6.9f, 1e-4);
    EXPECT_NEAR(trailerObject->transform().TransformPoint({0, -1.25f, 5.2f}).z, -1.7f, 1e-4);
    EXPECT_FALSE(trailerBody->isKinematic());
    EXPECT_TRUE(Prefs::IsTrailerContacted());
    EXPECT_TRUE(trailerObject->GetComponent<TruckTrailer>()->isTrailerConnected);
    ASSERT_EQ(init->navigation.size(), 1u);
    // The route is made visible without being instantiated again.
    EXPECT_EQ(init->navigation[0], std::make_pair(false, true));
    EXPECT_FALSE(At("UI/Controls/ConnectTrailer")->activeSelf());
    EXPECT_FALSE(TruckPart("Static")->activeSelf());
    EXPECT_FALSE(DescendantByPath(trailerObject, "Static")->activeSelf());
    // The truck's low beams were on before the click, so the trailer's lamp, hidden by
    // MakeTrailer, must light up at once.
    EXPECT_TRUE(DescendantByPath(trailerObject, "Chassis/Lights/Brake")->activeSelf());
    EXPECT_EQ(db->trailer.Get(), trailerObject);  // re-bound for the indicators
    EXPECT_EQ(db->trailerLeftIndicator.Get(),
              DescendantByPath(trailerObject, "Chassis/Lights/IndicatorLeft"));
}

TEST_F(CouplingTest, TheButtonShowsOnlyWhileTheCouplingTriggersOverlap) {
    auto* zone = TruckPart("Static")->AddComponent<ConnectCollider>();
    Step();
    GameObject* kingpin = Make("ConnectCollider", trailerObject);
    auto* trigger = kingpin->AddComponent<BoxCollider>();
    // Both colliders belong to the trailer and differ by object name. The wheel must neither show
    // the button on entering nor hide it on leaving.
    auto* other = Make("Wheel", trailerObject)->AddComponent<BoxCollider>();
    zone->OnTriggerEnter(*other);
    EXPECT_FALSE(At("UI/Controls/ConnectTrailer")->activeSelf());
    zone->OnTriggerEnter(*trigger);
    EXPECT_TRUE(At("UI/Controls/ConnectTrailer")->activeSelf());
    zone->OnTriggerExit(*other);
    EXPECT_TRUE(At("UI/Controls/ConnectTrailer")->activeSelf());
    zone->OnTriggerExit(*trigger);
    EXPECT_FALSE(At("UI/Controls/ConnectTrailer")->activeSelf());
}

}  // namespace
}  // namespace lh::test
