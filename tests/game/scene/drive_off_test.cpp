// The whole driving scene as the player meets it: the intro's start button, the gas pedal of
// the on-screen controls moving the truck, and coupling a trailer waiting at the pick-up.
#include <gtest/gtest.h>

#include "engine/physics/configurable_joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/game/scene/driving_fixture.hpp"

namespace lh::test {
namespace {

class DriveOff : public DrivingFixture {};

TEST_F(DriveOff, StartButtonThenGasPedalMoveTheTruck) {
    Prefs::SetFirstRun(false);
    ASSERT_FALSE(LoadScene("Main").empty());
    Button* start = nullptr;
    for (int frame = 0; frame < 900 && !start; ++frame) {
        Step(1.0f / 60.0f);
        if (GameObject* go = GameObject::Find("UI/StartEngine")) start = go->GetComponent<Button>();
    }
    ASSERT_NE(start, nullptr) << "the intro offers the start button";
    start->onClick.Invoke();
    Step(1.0f / 60.0f, 300);  // the engine starts and the camera swings behind the truck
    auto* truck = scene->FindObjectOfType<VehicleController>();
    ASSERT_NE(truck, nullptr);
    EXPECT_TRUE(truck->engineRunning);

    // The dashboard's buttons reach the dispatcher: the headlight button switches low beam on.
    GameObject* lights = GameObject::Find("UI/DashBoard/Headlights Button");
    ASSERT_NE(lights, nullptr);
    lights->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(truck->lowBeamHeadLightsOn);

    GameObject* gasObject = GameObject::Find("UI/Controls/Gas");
    ASSERT_NE(gasObject, nullptr) << "the pedals are shown after the intro";
    gasObject->GetComponent<TouchButton>()->pressing = true;
    Step(1.0f / 60.0f, 600);
    EXPECT_GT(truck->speed, 15.0f) << "ten seconds on the gas";
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(DriveOff, TruckBackedUnderTheWaitingTrailerCouplesIt) {
    Prefs::SetFirstRun(false);
    SaveJob(false);
    ASSERT_FALSE(LoadScene("Main").empty());
    Step(1.0f / 60.0f, 10);
    GameObject* trailer = GameObject::FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr) << "the job's trailer waits at the pick-up";
    GameObject* truck = TruckObject();
    ASSERT_NE(truck, nullptr);
    Transform* kingpin = trailer->transform().Find("ConnectCollider");
    Transform* fifthWheel = truck->transform().Find("Static/ConnectPoint");
    ASSERT_TRUE(kingpin && fifthWheel);

    // Put the truck's fifth wheel on the trailer's kingpin, lined up with the trailer.
    truck->transform().SetRotation(trailer->transform().rotation());
    truck->transform().SetPosition(truck->transform().position() + kingpin->position() -
                                   fifthWheel->position());
    Step(1.0f / 60.0f, 5);
    GameObject* button = GameObject::Find("UI/Controls/ConnectTrailer");
    ASSERT_NE(button, nullptr) << "the coupling button is offered inside the zone";
    button->GetComponent<Button>()->onClick.Invoke();
    Step(1.0f / 60.0f, 5);
    EXPECT_TRUE(Prefs::IsTrailerContacted());
    auto* joint = trailer->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), truck->GetComponent<Rigidbody>()) << "hitched to the truck";
    for (const auto& line : errors) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace lh::test
