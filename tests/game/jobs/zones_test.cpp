// City zones and the depot's job-list prompt, on a small scene of their own.
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/ui/button.hpp"
#include "game/jobs/open_job_list.hpp"
#include "game/jobs/set_city.hpp"
#include "game/save/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/scene_fixture.hpp"
#include "support/store_fixture.hpp"

namespace lh {
namespace {

// The tests call the trigger handlers directly with one of three colliders: the truck's body, its
// traffic volume, or a car with neither tag. City zones react to the first and the depot to the
// second, so the tags set here decide the outcome.
class Zones : public test::SceneFixture {
  protected:
    Zones() {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        truck = Make("Body");
        truck->tag = "Player";
        truckCollider = truck->AddComponent<BoxCollider>();
        GameObject* traffic = Make("PlayerTraffic");
        traffic->tag = "PlayerTraffic";
        trafficCollider = traffic->AddComponent<BoxCollider>();
        carCollider = Make("Car")->AddComponent<BoxCollider>();
        prompt = Make("ShowJobList", Make("UI"));
        prompt->SetActive(false);
        yes = Make("Yes", Make("Bg", prompt))->AddComponent<Button>();
    }
    ~Zones() override { Store::Instance().Open(std::make_unique<MemoryStoreBackend>()); }

    GameObject *truck, *prompt;
    BoxCollider *truckCollider, *trafficCollider, *carCollider;
    Button* yes;
};

// The truck enters Leipzig before it leaves Berlin. Berlin's exit must therefore leave the saved
// city alone, since it no longer names Berlin; only the exit from Leipzig clears it.
TEST_F(Zones, OverlappingZonesKeepTheCityTheTruckIsStillIn) {
    auto* berlin = Make("Berlin")->AddComponent<SetCity>();
    auto* leipzig = Make("Leipzig")->AddComponent<SetCity>();
    berlin->OnTriggerEnter(*carCollider);
    EXPECT_EQ(Prefs::CurrentCity(), "") << "only the truck counts";
    berlin->OnTriggerEnter(*truckCollider);
    EXPECT_EQ(Prefs::CurrentCity(), "Berlin");
    leipzig->OnTriggerEnter(*truckCollider);
    berlin->OnTriggerExit(*truckCollider);
    EXPECT_EQ(Prefs::CurrentCity(), "Leipzig") << "leaving Berlin inside Leipzig's zone";
    leipzig->OnTriggerExit(*truckCollider);
    EXPECT_EQ(Prefs::CurrentCity(), "");
}

// Follows the depot's entry flag through one visit after another. Entering sets it, a repeated
// entry is ignored while it is set, and leaving clears it so that the next entry can offer the
// list again.
TEST_F(Zones, TheDepotOffersTheListOncePerEntryAndNotDuringAJob) {
    auto* depot = Make("Depot")->AddComponent<OpenJobList>();
    depot->OnTriggerEnter(*truckCollider);
    EXPECT_FALSE(prompt->activeSelf()) << "the depot answers the truck's traffic volume";
    depot->OnTriggerEnter(*trafficCollider);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(yes->onClick.listenerCount(), 1u);
    // Hides the prompt as if the player had dismissed it, with the entry flag still set.
    prompt->SetActive(false);
    depot->OnTriggerEnter(*trafficCollider);
    EXPECT_FALSE(prompt->activeSelf()) << "not again while the truck stays inside";

    depot->OnTriggerExit(*carCollider);
    EXPECT_FALSE(depot->hasEntered) << "any object leaving closes it";
    depot->OnTriggerEnter(*trafficCollider);
    EXPECT_TRUE(prompt->activeSelf());
    // The second offer adds its handler to the same button. Without removing the first, one press
    // would run the action twice.
    EXPECT_EQ(yes->onClick.listenerCount(), 1u) << "earlier handlers removed";
    depot->OnTriggerExit(*trafficCollider);
    EXPECT_FALSE(prompt->activeSelf());

    // A job id other than 0 marks a running job. The exit above has cleared the entry flag, so the
    // job alone keeps the prompt shut.
    Prefs::Job::SetJobID(2);
    depot->OnTriggerEnter(*trafficCollider);
    EXPECT_FALSE(prompt->activeSelf()) << "no board during a job";
}

// The scene has no job board and no offers, so the handler finds nothing to open. It must still
// get as far as hiding the prompt, or the player would be left with it on screen.
TEST_F(Zones, ShowListWithoutABoardOrOffersStillClosesThePrompt) {
    auto* depot = Make("Depot")->AddComponent<OpenJobList>();
    depot->OnTriggerEnter(*trafficCollider);
    ASSERT_TRUE(prompt->activeSelf());
    ASSERT_TRUE(yes->Press());
    EXPECT_FALSE(prompt->activeSelf());
}

// The cab lies two levels below an object with a VehicleController, unlike the plain car whose
// exit closes the prompt in the test above. Its exit is ignored, and the prompt closes only when
// the traffic volume leaves.
TEST_F(Zones, ThePromptStaysWhileOnlyAPartOfTheTruckSticksOut) {
    GameObject* rig = Make("Renault");
    rig->AddComponent<VehicleController>();
    auto* cab = Make("Head", Make("Chassis", rig))->AddComponent<BoxCollider>();
    auto* depot = Make("Depot")->AddComponent<OpenJobList>();
    depot->OnTriggerEnter(*trafficCollider);
    ASSERT_TRUE(prompt->activeSelf());
    depot->OnTriggerExit(*cab);
    EXPECT_TRUE(prompt->activeSelf()) << "the truck is still in the corner";
    depot->OnTriggerExit(*trafficCollider);
    EXPECT_FALSE(prompt->activeSelf());
}

}  // namespace
}  // namespace lh
