/*
 * Calls LoadMap's trigger callbacks by hand and watches which section of a small map becomes
 * active. The fixture hides one city under Cities and one road directly under Map, and each test
 * adds a loader whose object name picks the section. Entering with the player's collider shows it
 * and leaving hides it, while the saved job id decides whether the city's job board is shown.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "game/jobs/load_map.hpp"
#include "game/save/prefs.hpp"
#include "support/scene_fixture.hpp"
#include "support/store_fixture.hpp"

namespace lh {
namespace {

class LoadMapTest : public test::SceneFixture {
  protected:
    LoadMapTest() {
        // An empty store before and after each test keeps a saved job id from reaching the next
        // one.
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        GameObject* map = Make("Map");
        GameObject* cities = Make("Cities", map);
        berlin = Make("Berlin", cities);
        board = Make("Jobs", Make("BerlinRepair", berlin));
        berlin->SetActive(false);
        road = Make("BerlinLeipzigRoad", map);
        road->SetActive(false);
        truck = Make("Body");
        // The tag is what tells the truck from the car, whose object stays without it.
        truck->tag = "Player";
        truckCollider = truck->AddComponent<BoxCollider>();
        GameObject* other = Make("Car");
        carCollider = other->AddComponent<BoxCollider>();
    }
    ~LoadMapTest() override { Store::Instance().Open(std::make_unique<MemoryStoreBackend>()); }

    // The object's name is the section's name followed by "Load": "BerlinLoad" serves Berlin. It
    // is set before the component is added.
    LoadMap* Loader(const char* name) { return Make(name)->AddComponent<LoadMap>(); }

    GameObject *berlin, *board, *road, *truck;
    BoxCollider *truckCollider, *carCollider;
};

TEST_F(LoadMapTest, ACitySectionShowsWhileTheTruckIsInsideWithItsBoardWithoutAJob) {
    LoadMap* loader = Loader("BerlinLoad");
    loader->OnTriggerEnter(*carCollider);
    EXPECT_FALSE(berlin->activeSelf()) << "only the player's truck counts";

    loader->OnTriggerEnter(*truckCollider);
    EXPECT_TRUE(berlin->activeSelf());
    EXPECT_TRUE(board->activeSelf());
    EXPECT_TRUE(loader->isins);
    EXPECT_FALSE(loader->isunl);

    loader->OnTriggerExit(*truckCollider);
    EXPECT_FALSE(berlin->activeSelf());
    EXPECT_TRUE(loader->isunl);

    // The job is set while the truck is outside, because the board is switched on entry.
    Prefs::Job::SetJobID(3);
    loader->OnTriggerEnter(*truckCollider);
    EXPECT_TRUE(berlin->activeSelf());
    EXPECT_FALSE(board->activeSelf()) << "no job board during a job";
}

TEST_F(LoadMapTest, AnyOtherSectionIsNamedDirectlyUnderTheMap) {
    LoadMap* loader = Loader("BerlinLeipzigRoadLoad");
    loader->OnTriggerEnter(*truckCollider);
    EXPECT_TRUE(road->activeSelf());
    EXPECT_FALSE(berlin->activeSelf());
    loader->OnTriggerExit(*truckCollider);
    EXPECT_FALSE(road->activeSelf());
    Loader("NowhereLoad")->OnTriggerEnter(*truckCollider);  // a missing section: nothing
}

TEST_F(LoadMapTest, ASectionActsOncePerEntryAndOncePerExit) {
    LoadMap* loader = Loader("BerlinLoad");
    loader->OnTriggerEnter(*truckCollider);
    ASSERT_TRUE(berlin->activeSelf());
    // Hidden by hand as a probe: if the second entry acted again, the section would reappear.
    berlin->SetActive(false);
    loader->OnTriggerEnter(*truckCollider);  // a second collider of the truck
    EXPECT_FALSE(berlin->activeSelf()) << "already inside: not shown again";
    berlin->SetActive(true);
    loader->OnTriggerExit(*truckCollider);
    EXPECT_FALSE(berlin->activeSelf());
    // The same probe for leaving: shown by hand, it must stay shown.
    berlin->SetActive(true);
    loader->OnTriggerExit(*truckCollider);
    EXPECT_TRUE(berlin->activeSelf()) << "already outside: not hidden again";
}

}  // namespace
}  // namespace lh
