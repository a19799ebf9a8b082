// The job board on the real driving scene: the depot prompt, the offers of Berlin, taking
// one, the current-job panel, the saved job after a restart and the cancellation.
#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "game/jobs/job_rules.hpp"
#include "game/save/ravo_tools.hpp"
#include "platform/spline/spline_controller.hpp"
#include "tests/game/jobs/main_fixture.hpp"

namespace lh::test {
namespace {

// kNav already ends in a slash, so `rest` has to start without one: "Jobs" becomes
// "UI/SettingsPanel/Navigation/Jobs".
std::string Nav(std::string_view rest) { return std::string(JobsMain::kNav) + std::string(rest); }

class JobBoard : public JobsMain {
  protected:
    // The player is saved before the scene is loaded, so the board starts with both level-1
    // trailers owned and 5000 in the account. The expectations on the offers and on the balance
    // rest on these values.
    void SetUp() override {
        SavePlayer();
        Load();
    }
    // Into Berlin's depot and through its prompt onto the board.
    void OpenBoardAtBerlinDepot() {
        // DriveInto runs ten physics steps, which gives the city's zone and the depot's trigger
        // time to report the truck before anything is checked. A failed ASSERT leaves only this
        // helper; the calling test goes on with its next line.
        DriveInto("Areas/JobLists/Berlin");
        ASSERT_EQ(Prefs::CurrentCity(), "Berlin") << "the depot lies inside the city's zone";
        ASSERT_TRUE(Shown("UI/ShowJobList")) << "the depot offers the job list";
        // Press answers false for a missing, hidden or disabled button, and runs one frame after
        // the click, so the next check sees the result of it.
        ASSERT_TRUE(Press("UI/ShowJobList/Bg/Yes"));
        ASSERT_TRUE(Shown(Nav("Jobs")));
    }
};

TEST_F(JobBoard, TheDepotPromptOpensTheBoardWithTheFirstOfferSelected) {
    OpenBoardAtBerlinDepot();
    EXPECT_FALSE(Shown("UI/ShowJobList"));
    JobList* board = Board();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->jobs.size(), 8u) << "one offer per destination of Berlin";
    // List items are named after the offer's JobID, which counts from 1, so the first offer is
    // Job1 and not Job0. The loop holds the stored offer against what the item shows.
    for (const JobList::Job& job : board->jobs) {
        const std::string item =
            Nav("Jobs/ScrollView/Viewport/Content/Job" + std::to_string(job.JobID));
        ASSERT_TRUE(Shown(item)) << item;
        EXPECT_EQ(TextOf(item + "/Header/Text"), "To " + job.To);
        EXPECT_EQ(TextOf(item + "/Distance/Value"), std::to_string(job.Km) + " KM");
        EXPECT_EQ(TextOf(item + "/Reward/Value"), RavoTools::MoneyStr(job.Reward, false));
        EXPECT_EQ(job.From, "Berlin");
        // The rate is drawn at random, so only its bounds can be checked: the same formula with
        // the lowest and the highest rate. The 0.01 leaves room for float rounding.
        EXPECT_GE(job.Reward, OfferReward(kMinRate, job.Km, job.RequiredLevel) - 0.01f);
        EXPECT_LE(job.Reward, OfferReward(kMaxRate, job.Km, job.RequiredLevel) + 0.01f);
        EXPECT_EQ(job.RequiredLevel, 1) << "a level-1 player is offered level-1 trailers only";
        // The mark is Ok because both level-1 trailers are owned; the level note stays hidden as
        // the player's level is enough.
        EXPECT_TRUE(Shown(item + "/IsOk/Ok"));
        EXPECT_FALSE(Shown(item + "/Lvl"));
    }
    auto* highlight =
        ComponentAtPath<Image>(Nav("Jobs/ScrollView/Viewport/Content/Job1/Highlight"));
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->enabled());
    EXPECT_FALSE(Shown(Nav("Jobs/Header/Block")))
        << "the first build from a depot shows no countdown";
    // A route's name holds its two cities, as in "BerlinLeipzig". Looking for each name separately
    // makes their order irrelevant. Every child is compared, so a route that stays on by mistake
    // fails as well, and routeShown catches the case where no name matches at all.
    const std::string to = board->jobs[0].To;
    bool routeShown = false;
    for (Transform* route : At("Assets/MenuNavigation/Navs")->transform().children()) {
        const std::string& name = route->gameObject().name;
        const bool serves =
            name.find("Berlin") != std::string::npos && name.find(to) != std::string::npos;
        EXPECT_EQ(route->gameObject().activeSelf(), serves) << name;
        routeShown |= serves;
    }
    EXPECT_TRUE(routeShown) << "the menu map shows the offer's route";
    EXPECT_TRUE(At("Assets/MenuNavigation/Canvas/Pins/" + to + "/To")->activeSelf());
    // Each line collected in `errors` becomes a failure of its own, so a test can fail here even
    // when all the values above are right.
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(JobBoard, TakingTheFirstOfferSpawnsItsTrailerBuildsTheRouteAndSurvivesARestart) {
    OpenBoardAtBerlinDepot();
    // The offer is copied, so the comparisons after taking it don't depend on what the board then
    // does with its list.
    const JobList::Job offer = Board()->jobs[0];
    ASSERT_TRUE(Press(Nav("Jobs/GetJob/Button")));
    ASSERT_TRUE(Shown(Nav("Jobs/Warn/Sure"))) << "taking asks for confirmation";
    // The first press only opens the question. The job is saved by Yes, and until then the id
    // stays 0, which stands for no job.
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    ASSERT_TRUE(Press(Nav("Jobs/Warn/Sure/Yes")));

    EXPECT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_EQ(Prefs::Job::Name(), offer.Name);
    EXPECT_EQ(Prefs::Job::From(), "Berlin");
    EXPECT_EQ(Prefs::Job::To(), offer.To);
    EXPECT_EQ(Prefs::Job::Km(), offer.Km);
    EXPECT_FLOAT_EQ(Prefs::Job::Reward(), offer.Reward);
    EXPECT_NE(Prefs::Job::Time(), 0) << "the sky clock when taken";
    EXPECT_FALSE(Prefs::IsTrailerContacted());

    GameObject* trailer = GameObject::FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr);
    EXPECT_EQ(trailer->name, offer.Name);
    // The position is copied into a value here, so it can still be used after Restart has
    // destroyed this scene.
    const Vector3 spawn = At("Areas/SpawnPoints/Berlin/TrailerSpawn")->transform().position();
    EXPECT_LT(glm::distance(trailer->transform().position(), spawn), 1.0f)
        << "waiting at the pick-up";
    // At finds hidden objects too. That is what lets the test tell a route that exists but is
    // switched off from one that was never built.
    GameObject* route = At("NavigationPath");
    ASSERT_NE(route, nullptr);
    EXPECT_FALSE(route->activeSelf()) << "hidden until the trailer is coupled";
    EXPECT_GT(route->transform().childCount(), 2u);
    // The parking spot is created under the destination's area when the job is taken, so it must
    // exist well before the truck gets there.
    EXPECT_NE(At("Areas/DeliverAreas/" + offer.To + "/ParkSpot(Clone)"), nullptr);

    EXPECT_FALSE(Shown(Nav("Jobs")));
    EXPECT_TRUE(Shown(Nav("Panel/CurrentJob")));
    EXPECT_FALSE(Shown(Nav("Panel/NoJob")));
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/Path")), "Berlin to " + offer.To);
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/Km/Value")), std::to_string(offer.Km) + " KM");
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/Reward/Value")),
              RavoTools::MoneyStr(offer.Reward, false));
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/CargoDamage/Value")), "% 0");
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/KMP/Value")), PayPerKmText(offer.Reward, offer.Km));
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"),
              "To: " + offer.To + ", " + RavoTools::MoneyStr(offer.Reward, false));
    EXPECT_FALSE(Shown("Map/Cities/Berlin/BerlinRepair/Jobs")) << "no board during a job";

    // Restart destroys the old scene, which leaves `trailer` and `route` dangling; everything
    // needed from here on is looked up again. The store is kept, so the job can only come back
    // from what was saved.
    Restart();
    EXPECT_EQ(Prefs::Job::JobID(), 1);
    GameObject* again = GameObject::FindWithTag("Trailer");
    ASSERT_NE(again, nullptr) << "the saved job's trailer is back";
    EXPECT_LT(glm::distance(again->transform().position(), spawn), 1.0f);
    // Shown asks for the whole chain of parents to be active, so the settings panel has to be
    // switched on before the job panel inside it can count as shown.
    SetActiveIfFound(At("UI/SettingsPanel"), true);  // the menu opened on the navigation tab
    EXPECT_TRUE(Shown(Nav("Panel/CurrentJob")));
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/Path")), "Berlin to " + offer.To);
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/Reward/Value")),
              RavoTools::MoneyStr(offer.Reward, false));
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(JobBoard, CancellingCostsTheFifthAndClearsTheJobEverywhere) {
    OpenBoardAtBerlinDepot();
    const JobList::Job offer = Board()->jobs[0];
    ASSERT_TRUE(Press(Nav("Jobs/GetJob/Button")));
    ASSERT_TRUE(Press(Nav("Jobs/Warn/Sure/Yes")));
    // The damage value is a condition where 1 means intact. Moving it to 0.5 first makes the reset
    // to 1 after the cancellation visible.
    Prefs::SetTrailerDamage(0.5f);
    // The panel's texts are filled in by this call, the penalty in the question among them.
    Board()->SetCurrentJobMenu();
    EXPECT_EQ(TextOf(Nav("Panel/CurrentJob/Warn/Sure/Text")),
              "Do you want to Cancel Job \r\nfor a penalty of " +
                  RavoTools::MoneyStr(offer.Reward / 5) + "?");

    ASSERT_TRUE(Press(Nav("Panel/CurrentJob/Cancel")));
    ASSERT_TRUE(Shown(Nav("Panel/CurrentJob/Warn/Sure")));
    ASSERT_TRUE(Press(Nav("Panel/CurrentJob/Warn/Sure/Yes")));
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    // 5000 is the balance from SavePlayer. A reward of 3000, for example, costs 600 and leaves
    // 4400.
    EXPECT_FLOAT_EQ(Prefs::Money(), 5000 - offer.Reward / 5);
    EXPECT_FLOAT_EQ(Prefs::TrailerDamage(), 1);
    EXPECT_FALSE(Prefs::IsTrailerContacted());
    // The trailer, the route and the parking spot must be gone and not just hidden: At would still
    // return a hidden object.
    EXPECT_EQ(GameObject::FindWithTag("Trailer"), nullptr);
    EXPECT_EQ(At("NavigationPath"), nullptr);
    EXPECT_EQ(At("Areas/DeliverAreas/" + offer.To + "/ParkSpot(Clone)"), nullptr);
    EXPECT_FALSE(Shown("UI/Autopark"));
    EXPECT_TRUE(Shown(Nav("Panel/NoJob")));
    // TextOf gives "<missing ...>" when there is no label, so an empty text proves that the label
    // is there and has been cleared.
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"), "");
    EXPECT_EQ(TextOf(Nav("Panel/Profile/Panel/Balance")), RavoTools::MoneyStr(Prefs::Money()));

    // A second cancel (no job) changes nothing.
    const float money = Prefs::Money();
    Board()->CancelJob();
    EXPECT_FLOAT_EQ(Prefs::Money(), money);
    for (const auto& line : errors) ADD_FAILURE() << line;
}

class MenuMapTractor : public JobsMain {};

TEST_F(MenuMapTractor, StandsOnTheJobsRouteFacingTheWayTheJobGoes) {
    // The same drawn route is used in both directions: first from Berlin to Leipzig, then from
    // Leipzig to Berlin.
    for (const bool reversed : {false, true}) {
        // A new store for each pass keeps the first job's saved values out of the second.
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        SavePlayer();
        SaveJob(false, "CurtainSide", reversed ? "Leipzig" : "Berlin");
        // The destination is written over what SaveJob stored, before Restart, because the new
        // scene reads the job from the store.
        if (reversed) Prefs::Job::SetTo("Berlin");
        Restart();
        SetActiveIfFound(At("UI/SettingsPanel"), true);
        JobList* board = Board();
        ASSERT_NE(board, nullptr);
        board->SetCurrentJobMenu();
        ASSERT_TRUE(board->sc && board->tractor);
        EXPECT_FALSE(board->tractor->activeSelf()) << "hidden until placed";
        EXPECT_EQ(board->isDirectionCorrect, !reversed) << "the route is drawn from Berlin";
        // The position counts along the drawn route from Berlin. A job that starts in Leipzig
        // therefore begins at 1 and runs down towards 0.
        EXPECT_FLOAT_EQ(board->pos, reversed ? 1.0f : 0.0f) << "no progress yet";
        // On the reversed job the tractor also has to look against the drawn direction, or it
        // would seem to drive backwards.
        EXPECT_EQ(board->sc->OrientationAxis(),
                  reversed ? SplineAxis::Backward : SplineAxis::Forward);
        EXPECT_TRUE(At("Assets/MenuNavigation/Navs/BerlinLeipzig")->activeSelf());
        EXPECT_FALSE(At("Assets/MenuNavigation/Navs/BerlinPrague")->activeSelf());
        // Opening the menu only prepares the tractor; it is placed and shown in the frames that
        // follow. Once that is done `_update` is false again.
        Step(1.0f / 60.0f, 3);
        EXPECT_TRUE(board->tractor->activeSelf()) << "shown once on the route";
        EXPECT_FALSE(board->_update);
        EXPECT_FALSE(Shown(Nav("Panel/CurrentJob/Perc/Fill Area/Fill/Km")))
            << "below 15 % of the route";
    }
}

}  // namespace
}  // namespace lh::test
