// The payout panel and the company page on small scenes of their own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/time.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/common/fleet.hpp"
#include "game/jobs/company_stats.hpp"
#include "game/jobs/job_functions.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "support/scene_fixture.hpp"
#include "support/store_fixture.hpp"

namespace lh {
namespace {

// The ring and labels are never handed to the component, so it has to find them by name and place
// in this tree: UI/JobDone/Panel/Top, with Logo/Ring, Lvl and XP below Top. Renaming or moving an
// object here cuts that link.
class PayoutPanel : public test::SceneFixture {
  protected:
    PayoutPanel() {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        done = Make("JobDone", Make("UI"));
        GameObject* top = Make("Top", Make("Panel", done));
        ring = Make("Ring", Make("Logo", top))->AddComponent<Image>();
        level = Make("Lvl", top)->AddComponent<Text>();
        xp = Make("XP", top)->AddComponent<Text>();
        done->SetActive(false);
        panel = done->AddComponent<JobFunctions>();
    }
    // A payout leaves the time scale at 0.02, so it goes back to 1 here, and a new empty store
    // drops the level, experience and job this test saved.
    ~PayoutPanel() override {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        Time::SetTimeScale(1);
    }

    GameObject* done;
    Image* ring;
    Text *level, *xp;
    JobFunctions* panel;
};

// Level 1 has a cap of 1000. The payout adds 2350 to 900, which makes 3250: three levels at 1000
// each and 250 left over, so level 4 with 250.
TEST_F(PayoutPanel, TheRingCountsThroughEveryLevelGainedAndEndsOnTheCarriedExperience) {
    Prefs::SetLevel(1);
    Prefs::SetXp(900);
    Prefs::Job::SetJobID(3);
    Prefs::Job::SetReward(14102.4f);  // a sixth of it is 2,350.4
    panel->AutoPark(true);
    EXPECT_EQ(Prefs::Level(), 4);
    EXPECT_EQ(Prefs::Xp(), 250);
    // The saved values are already final at this point, while the labels and the ring still show
    // the state before the payout. The animation has to close that gap.
    EXPECT_EQ(level->text, "Lvl 1");
    EXPECT_EQ(xp->text, "900 / 1000");
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.9f);

    std::vector<std::string> levels{level->text};
    // Runs for at least 60 frames, in case the animation flag is not up at once, then until the
    // flag drops. The limit of 1800 frames, 30 seconds, keeps a stuck animation from hanging the
    // test.
    for (int frame = 0; frame < 60 * 30 && (panel->startAnimate || frame < 60); ++frame) {
        Step(1.0f / 60.0f);
        // Only a changed label is stored, so the list holds each level once and a skipped level
        // would show as a gap.
        if (level->text != levels.back()) levels.push_back(level->text);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Lvl 1", "Lvl 2", "Lvl 3", "Lvl 4"}));
    EXPECT_FALSE(panel->startAnimate);
    EXPECT_EQ(xp->text, "250 / 1600");
    EXPECT_NEAR(ring->fillAmount(), 250.0f / 1600, 0.011f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f)
        << "the ring runs in real time behind the slow motion";

    // The next payout starts its own animation afresh.
    Prefs::Job::SetJobID(4);
    // A sixth of 600 is 100, and 250 + 100 = 350 stays under the cap of 1600. No level is gained,
    // so the three raises of the first payout must not remain in the counter.
    Prefs::Job::SetReward(600);
    panel->AutoPark(true);
    EXPECT_EQ(panel->lvlRaised, 0);
    EXPECT_EQ(Prefs::Xp(), 350);
}

class CompanyPage : public test::SceneFixture {
  protected:
    // Name, Xp and Lvl sit directly under Content and the six figures under Vals. The page is off
    // before its component is added, so the tests choose when it first becomes active, after they
    // have filled the store.
    CompanyPage() {
        Store::Instance().Open(std::make_unique<MemoryStoreBackend>());
        page = Make("Company");
        GameObject* content = Make("Content", page);
        GameObject* vals = Make("Vals", content);
        for (const char* name : {"Name", "Xp", "Lvl"})
            texts[name] = Make(name, content)->AddComponent<Text>();
        for (const char* name : {"TrucksVal", "TrailersVal", "JobsVal", "MoneyEarnedVal",
                                 "MoneySpentVal", "DistanceDrivenVal"}) {
            texts[name] = Make(name, vals)->AddComponent<Text>();
        }
        page->SetActive(false);
        page->AddComponent<CompanyStats>();
    }
    ~CompanyPage() override { Store::Instance().Open(std::make_unique<MemoryStoreBackend>()); }
    std::map<std::string, Text*> texts;
    GameObject* page;
};

TEST_F(CompanyPage, ANewPlayerOwnsOneOfEachAndAFullFleetShowsEveryTrailer) {
    const std::string makes = std::to_string(fleet::kTruckMakes.size());
    const std::string kinds = std::to_string(fleet::kTrailerKinds.size());
    // Trucks and trailers are saved through the same setter, yet the page must count them apart,
    // each against the length of its own list.
    Prefs::SetTruckBought(fleet::kStarterTruck);
    Prefs::SetTruckBought(fleet::kStarterTrailer);
    page->SetActive(true);
    EXPECT_EQ(texts["TrucksVal"]->text, "1/" + makes);
    EXPECT_EQ(texts["TrailersVal"]->text, "1/" + kinds);
    EXPECT_EQ(texts["JobsVal"]->text, "0");
    EXPECT_EQ(texts["DistanceDrivenVal"]->text, RavoTools::NumberStr(0) + " KM");
    EXPECT_EQ(texts["Lvl"]->text, "Lvl 1");
    EXPECT_EQ(texts["Xp"]->text, "0 / 1000 XP");
    // Closed before the store changes and opened again afterwards, so the second set of checks
    // shows that the page reads its values anew on activation.
    page->SetActive(false);

    for (const fleet::TruckMake& make : fleet::kTruckMakes) Prefs::SetTruckBought(make.name);
    for (std::string_view kind : fleet::kTrailerKinds) Prefs::SetTruckBought(kind);
    Prefs::SetCompetedJobs(3);
    Prefs::SetMoneyEarnt(9300);
    Prefs::SetMoneySpent(1200);
    Prefs::SetDistanceDriven(1234);
    Prefs::SetPlayer("Anna");
    page->SetActive(true);
    EXPECT_EQ(texts["TrucksVal"]->text, makes + "/" + makes);
    EXPECT_EQ(texts["TrailersVal"]->text, kinds + "/" + kinds);
    EXPECT_EQ(texts["JobsVal"]->text, "3");
    EXPECT_EQ(texts["MoneyEarnedVal"]->text, RavoTools::MoneyStr(9300));
    EXPECT_EQ(texts["MoneySpentVal"]->text, RavoTools::MoneyStr(1200));
    EXPECT_EQ(texts["DistanceDrivenVal"]->text, RavoTools::NumberStr(1234) + " KM");
    EXPECT_EQ(texts["Name"]->text, "Anna");
}

}  // namespace
}  // namespace lh
