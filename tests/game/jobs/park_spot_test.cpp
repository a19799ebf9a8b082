// The park spot's check on a small scene: the spot at the origin facing +z, the trailer's
// body placed by hand, the prompt and the delivery panel by their paths.
#include "game/jobs/park_spot.hpp"

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/ui/slider.hpp"
#include "game/jobs/deliver_area.hpp"
#include "game/jobs/job_functions.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/scene_fixture.hpp"
#include "support/store_fixture.hpp"

namespace lh {
namespace {

class ParkSpotTest : public test::SceneFixture {
  protected:
    ParkSpotTest() {
        // Each test gets an empty store, and the destructor puts in another, so neither money nor
        // a job carries over.
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        GameObject* ui = Make("UI");
        prompt = Make("Autopark", ui);
        GameObject* bg = Make("Bg", prompt);
        slider = Make("Slider", bg)->AddComponent<Slider>();
        button = Make("Button", bg);
        wrong = Make("Wrong", bg);
        prompt->SetActive(false);
        GameObject* done = Make("JobDone", ui);
        panel = done->AddComponent<JobFunctions>();
        done->SetActive(false);
        spot = Make("ParkSpot(Clone)")->AddComponent<ParkSpot>();
        // The tag sits on the trailer's root while the collider belongs to its Chassis child, so
        // the spot has to recognise the trailer from a part of it.
        GameObject* trailer = Make("CurtainSide");
        trailer->tag = "Trailer";
        body = Make("Chassis", trailer);
        bodyCollider = body->AddComponent<BoxCollider>();
        // The saved state allows a delivery: a job, a coupled trailer, and no money, so the
        // balance afterwards is exactly the payment.
        Prefs::Job::SetJobID(2);
        Prefs::Job::SetReward(3000);
        Prefs::SetIsTrailerContacted(true);
        Prefs::SetMoney(0);
    }
    ~ParkSpotTest() override { Store::Instance().Open(std::make_unique<MemoryStoreBackend>()); }

    void PutTrailer(const Vector3& at, float heading) {
        // Moves the chassis and not the root, since the spot measures from the body that touches
        // it.
        body->transform().SetPositionAndRotation(at, Euler(0, heading, 0));
    }
    // Opens the prompt in its button mode. Without this the spot doesn't switch the prompt's
    // modes.
    void OpenPrompt() { panel->ShowParkUi("button"); }

    GameObject *prompt, *button, *wrong, *body;
    Slider* slider;
    JobFunctions* panel;
    ParkSpot* spot;
    BoxCollider* bodyCollider;
};

TEST_F(ParkSpotTest, BackedInToASquaredDistanceOf8Point5CompletesOnce) {
    EXPECT_FLOAT_EQ(slider->value(), 0.1f) << "the slider starts at a tenth";
    OpenPrompt();
    spot->OnTriggerEnter(*bodyCollider);
    PutTrailer({2.5f, 0, 1.5f}, 180);  // 6.25 + 2.25 = 8.5
    spot->OnTriggerStay(*bodyCollider);
    // The percentage is 100 * (1 - squared distance / 170). With 8.5 the fraction is 0.05, which
    // gives 95, and that is enough to complete.
    EXPECT_FLOAT_EQ(spot->perc, 95);
    // On completion the slider jumps to full instead of staying at 0.95.
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_FALSE(spot->entered);
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FLOAT_EQ(Prefs::Money(), 3100) << "the reward and the parking bonus";
    spot->OnTriggerStay(*bodyCollider);
    // A job is put back so that the missing job can't be what stops a second payment; only the
    // cleared `entered` flag is left to do it.
    Prefs::Job::SetJobID(2);
    spot->OnTriggerStay(*bodyCollider);
    EXPECT_FLOAT_EQ(Prefs::Money(), 3100) << "only a new entry arms it again";
}

TEST_F(ParkSpotTest, ATrailerFacingTheSpotsWayIsWrongAndNeverCompletes) {
    OpenPrompt();
    spot->OnTriggerEnter(*bodyCollider);
    // The trailer stands exactly on the spot, so distance can't be the obstacle. Heading 0 is the
    // spot's own way, and 119.5 degrees to either side is still short of backed in.
    for (float heading : {0.0f, 90.0f, -119.5f, 119.5f}) {
        PutTrailer({0, 0, 0}, heading);
        spot->OnTriggerStay(*bodyCollider);
        EXPECT_EQ(spot->lastMenu, "wrong") << heading;
    }
    EXPECT_TRUE(wrong->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(Prefs::Job::JobID(), 2);
    PutTrailer({0, 0, 0}, 121);
    spot->OnTriggerStay(*bodyCollider);
    EXPECT_EQ(Prefs::Job::JobID(), 0) << "just past 120 degrees it counts as backed in";
}

TEST_F(ParkSpotTest, TheModeIsSentOnlyOnChangeWhileTheSliderFollowsEveryStep) {
    OpenPrompt();
    spot->OnTriggerEnter(*bodyCollider);
    PutTrailer({0, 0, 10}, 180);
    spot->OnTriggerStay(*bodyCollider);
    EXPECT_EQ(spot->lastMenu, "slider");
    EXPECT_TRUE(slider->gameObject().activeSelf());
    // At 10 units the squared distance is 100, so the slider stands at about 0.41; at 6 units it
    // is 36 and gives about 0.79.
    EXPECT_NEAR(slider->value(), 1 - 100.0f / 170, 1e-5f);
    slider->gameObject().SetActive(false);  // were the mode re-sent, it would show again
    PutTrailer({0, 0, 6}, 180);
    spot->OnTriggerStay(*bodyCollider);
    EXPECT_FALSE(slider->gameObject().activeSelf());
    EXPECT_NEAR(slider->value(), 1 - 36.0f / 170, 1e-5f);
    PutTrailer({0, 0, 20}, 180);
    // 400 is beyond 170, so the formula turns negative and the slider stops at 0.
    spot->OnTriggerStay(*bodyCollider);
    EXPECT_FLOAT_EQ(slider->value(), 0) << "beyond reach the slider rests at its minimum";

    spot->OnTriggerExit(*bodyCollider);
    EXPECT_TRUE(button->activeSelf()) << "back to the button when the trailer leaves";
    // Forgetting the last mode makes the next entry send its mode afresh, even if it is the same
    // one.
    EXPECT_EQ(spot->lastMenu, "");
    EXPECT_EQ(Prefs::Job::JobID(), 2);
}

TEST_F(ParkSpotTest, CompletionNeedsTheJobsCoupledTrailerAndAnOpenPromptForModes) {
    spot->OnTriggerEnter(*bodyCollider);
    // At 5 units the value is about 85, short of completion, so the job is still there for the
    // second half of the test.
    PutTrailer({0, 0, 5}, 180);
    spot->OnTriggerStay(*bodyCollider);
    EXPECT_FALSE(prompt->activeSelf()) << "modes switch only while the prompt is open";
    Prefs::SetIsTrailerContacted(false);
    // The placing is now perfect, which leaves the missing coupling as the one thing that can hold
    // the delivery back.
    PutTrailer({0, 0, 0}, 180);
    spot->OnTriggerStay(*bodyCollider);
    EXPECT_EQ(Prefs::Job::JobID(), 2) << "an uncoupled trailer delivers nothing";
}

TEST_F(ParkSpotTest, TheAidTurnsTheOutlineGreenAndTheToneQuickerAndHigher) {
    EXPECT_EQ(ParkSpot::OutlineColour(0, false), (Color{1, 1, 1, 1}));
    // Only the order of the values is checked, so the shades can be changed as long as red fades
    // with progress and green stays above it.
    const Color half = ParkSpot::OutlineColour(50, false);
    const Color done = ParkSpot::OutlineColour(95, false);
    EXPECT_LT(half.r, 1);
    EXPECT_LT(done.r, half.r);
    EXPECT_GT(done.g, done.r);
    EXPECT_NE(ParkSpot::OutlineColour(50, true), half) << "the wrong way has a colour of its own";
    EXPECT_GT(ParkSpot::BeepInterval(10), ParkSpot::BeepInterval(90));
    EXPECT_LT(ParkSpot::BeepPitch(10), ParkSpot::BeepPitch(90));
    // Negative percentages do occur: 20 units away gives about -135. They count as 0 here, or the
    // interval would keep growing with distance.
    EXPECT_EQ(ParkSpot::BeepInterval(-50), ParkSpot::BeepInterval(0)) << "far off it beeps slowest";
}

TEST_F(ParkSpotTest, TheDestinationAreaOpensThePromptOnlyWithTheTrailerCoupled) {
    // The area's object carries the name of the job's destination, by which the two are matched.
    GameObject* leipzig = Make("Leipzig");
    auto* area = leipzig->AddComponent<DeliverArea>();
    GameObject* truck = Make("Renault");
    truck->tag = "Player";
    GameObject* chassis = Make("Chassis", truck);
    chassis->tag = "Player";
    truck->AddComponent<VehicleController>();
    // The truck has two colliders that enter and leave the area separately.
    auto* cab = Make("Head", chassis)->AddComponent<BoxCollider>();
    auto* traffic = Make("PlayerTraffic", truck)->AddComponent<BoxCollider>();
    GameObject* arrow = Make("Arrow", Make("Truck"));
    // Switched on first, so that hiding it on entry can be seen.
    arrow->SetActive(true);
    Prefs::Job::SetTo("Leipzig");

    Prefs::Job::SetJobID(0);
    area->OnTriggerEnter(*cab);
    EXPECT_FALSE(arrow->activeSelf()) << "entering any area hides the arrow";
    EXPECT_FALSE(prompt->activeSelf());
    // Each attempt is closed with an exit. Otherwise the cab would still count as inside, and the
    // next entry would not be a new arrival.
    area->OnTriggerExit(*cab);

    Prefs::Job::SetJobID(2);
    Prefs::SetIsTrailerContacted(false);
    area->OnTriggerEnter(*cab);
    EXPECT_FALSE(prompt->activeSelf()) << "no trailer behind the truck";
    area->OnTriggerExit(*cab);

    Prefs::SetIsTrailerContacted(true);
    area->OnTriggerEnter(*cab);
    area->OnTriggerEnter(*traffic);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_TRUE(button->activeSelf());
    // Two colliders went in, so after the cab has left one is still inside. The prompt closes when
    // the last one leaves.
    area->OnTriggerExit(*cab);
    EXPECT_TRUE(prompt->activeSelf()) << "still partly inside";
    area->OnTriggerExit(*traffic);
    EXPECT_FALSE(prompt->activeSelf());
}

}  // namespace
}  // namespace lh
