// The board's offers on the real driving scene: reopening, refreshing with its countdown, the
// refusals, the confirmation and the unlock by video, and one job at a time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/rect_transform.hpp"
#include "game/common/links.hpp"
#include "game/jobs/job_rules.hpp"
#include "game/jobs/set_city.hpp"
#include "tests/game/jobs/main_fixture.hpp"

namespace lh::test {
namespace {

std::string Nav(std::string_view rest) { return std::string(JobsMain::kNav) + std::string(rest); }

class JobOffers : public JobsMain {
  protected:
    void SetUp() override {
        // Only the starter trailer is owned: the level-1 "Container" offers are refused.
        Prefs::SetFirstRun(false);
        Prefs::SetTruckBought("Renault");
        Prefs::SetTruckBought("CurtainSide");
        // Ownership is saved before loading, and each test then starts on the open board with its
        // eight offers already built.
        Load();
        DriveInto("Areas/JobLists/Berlin");
        ASSERT_TRUE(Press("UI/ShowJobList/Bg/Yes"));
        ASSERT_NE(Board(), nullptr);
        ASSERT_EQ(Board()->jobs.size(), 8u);
    }
    // Gives the id of the first offer carrying this trailer, or 0 if there is none. Ids start at
    // 1, so 0 can't be mistaken for an offer.
    int OfferWith(std::string_view trailer) {
        for (const auto& job : Board()->jobs) {
            if (job.Name == trailer) return job.JobID;
        }
        return 0;
    }
    // The rewards serve as a fingerprint of the list. Kept offers match exactly, while a new draw
    // gives other rates and so other values.
    std::vector<float> Rewards() {
        std::vector<float> out;
        for (const auto& job : Board()->jobs) out.push_back(job.Reward);
        return out;
    }
};

TEST_F(JobOffers, ReopeningKeepsTheOffersAndRefreshDrawsNewOnesBehindAThreeSecondBlock) {
    const std::vector<float> first = Rewards();
    ASSERT_TRUE(Press(Nav("Jobs/Header/Back")));
    EXPECT_TRUE(Shown(Nav("Panel/NoJob")));
    ASSERT_TRUE(Press(Nav("Panel/NoJob/Button")));
    EXPECT_EQ(Rewards(), first) << "the same offers with the same rewards";

    ASSERT_TRUE(Press(Nav("Jobs/Header/Refresh")));
    EXPECT_NE(Rewards(), first);
    EXPECT_TRUE(Shown(Nav("Jobs/Header/Block")));
    EXPECT_EQ(TextOf(Nav("Jobs/Header/Block/Text")), "3");
    // Two steps of half a second make up one second of the countdown.
    Step(0.5f, 2);
    EXPECT_EQ(TextOf(Nav("Jobs/Header/Block/Text")), "2");
    // A second build inside the countdown starts it again rather than running two.
    Board()->RefreshList();
    EXPECT_EQ(TextOf(Nav("Jobs/Header/Block/Text")), "3");
    Step(0.5f, 2);
    // Were the first countdown still running beside the new one, both would count down in this
    // second and the text would already be past 2.
    EXPECT_EQ(TextOf(Nav("Jobs/Header/Block/Text")), "2");
    Step(0.5f, 2);
    EXPECT_EQ(TextOf(Nav("Jobs/Header/Block/Text")), "1");
    Step(0.5f, 2);
    EXPECT_FALSE(Shown(Nav("Jobs/Header/Block")));
    // The text and the counter return to 3 when the block disappears, ready for the next refresh.
    EXPECT_EQ(TextOf(Nav("Jobs/Header/Block/Text")), "3");
    EXPECT_EQ(Board()->wfs, 3);
    Step(0.5f, 6);
    EXPECT_EQ(Board()->wfs, 3) << "no countdown left running";
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(JobOffers, ARefusedOfferSaysWhyAndAWatchedVideoTakesItWithoutChecks) {
    const int refused = OfferWith("Container");
    ASSERT_NE(refused, 0) << "some offer carries the trailer not owned";
    const std::string item = Nav("Jobs/ScrollView/Viewport/Content/Job" + std::to_string(refused));
    EXPECT_FALSE(Shown(item + "/IsOk/Ok"));
    EXPECT_TRUE(Shown(item + "/IsOk/NotOk"));
    // Pressing the item selects the offer. The GetJob button then acts on the selected one, so
    // without this press it would try the first offer.
    ASSERT_TRUE(Press(item));
    ASSERT_TRUE(Press(Nav("Jobs/GetJob/Button")));
    EXPECT_TRUE(Shown(Nav("Jobs/Warn/NotOk")));
    EXPECT_FALSE(Shown(Nav("Jobs/Warn/Sure")));
    // The arguments say that level 1 is asked for, that the level is not what is missing, and that
    // the trailer isn't owned.
    EXPECT_EQ(TextOf(Nav("Jobs/Warn/NotOk/Text")), RefusalText(1, false, false));
    EXPECT_EQ(TextOf(Nav("Jobs/Warn/NotOk/Ad/Text")), "Watch An Ad");
    // Being sure does not skip the checks.
    Board()->GetJob(refused, true, false);
    // The second argument of GetJob stands for the confirmed question, the third for a watched
    // video. Only the third gets past the ownership check.
    EXPECT_EQ(Prefs::Job::JobID(), 0);

    // Copied by value before the list is rebuilt, so the old destination and reward remain for the
    // comparison at the end.
    const JobList::Job unlocked = *Board()->GetJobByID(refused);
    ASSERT_TRUE(Press(Nav("Jobs/Warn/NotOk/Ad")));
    // The list is rebuilt while the video plays: the unlock still takes the offer it was for.
    Board()->RefreshList();
    auto* reward = FindLinkInScene<JobRewardLink>();
    ASSERT_NE(reward, nullptr);
    // The test reports the watched video by calling the link itself. The job is not taken yet;
    // that happens with the button on the JobFromAd panel.
    reward->GetJobFromAd();
    EXPECT_TRUE(Shown(Nav("Jobs/JobFromAd")));
    ASSERT_TRUE(Press(Nav("Jobs/JobFromAd/Bg/Button")));
    EXPECT_EQ(Prefs::Job::JobID(), unlocked.JobID);
    EXPECT_EQ(Prefs::Job::Name(), "Container");
    EXPECT_EQ(Prefs::Job::To(), unlocked.To);
    // The rebuild drew new rewards, so the old reward here shows that the offer was remembered and
    // not looked up again by its id.
    EXPECT_FLOAT_EQ(Prefs::Job::Reward(), unlocked.Reward);
    EXPECT_FALSE(Prefs::GetTruckBought("Container")) << "the unlock serves this one job";
    ASSERT_NE(GameObject::FindWithTag("Trailer"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Trailer")->name, "Container");
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(JobOffers, OneJobAtATimeFromTheBoardTheVideoAndTheDepot) {
    const int owned = OfferWith("CurtainSide");
    ASSERT_NE(owned, 0);
    // Neither confirmed nor unlocked by video, so this call only opens the question.
    Board()->GetJob(owned, false, false);
    ASSERT_TRUE(Shown(Nav("Jobs/Warn/Sure")));
    ASSERT_TRUE(Press(Nav("Jobs/Warn/Sure/Yes")));
    ASSERT_EQ(Prefs::Job::JobID(), owned);
    const std::string to = Prefs::Job::To();
    ASSERT_EQ(GameObject::FindGameObjectsWithTag("Trailer").size(), 1u);

    // Some offer other than the one taken: 2 if offer 1 was taken, otherwise 1. With eight offers
    // both ids exist.
    const int other = owned == 1 ? 2 : 1;
    Board()->GetJob(other, true, false);
    Board()->GetJob(other, true, true);
    Board()->GetJobFromAd(true);
    Step(1.0f / 60.0f);
    // Three ways to a second job have been tried: confirmed, unlocked, and through the finished
    // video. Each must leave the saved job and its trailer as they were.
    EXPECT_EQ(Prefs::Job::JobID(), owned);
    EXPECT_EQ(Prefs::Job::To(), to);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Trailer").size(), 1u) << "no second trailer";

    // Out of the depot and in again: no prompt during a job.
    PlaceTruck(At("Areas/Start")->transform().position(),
               At("Areas/Start")->transform().rotation());
    // The truck has to leave the depot's trigger first, since only a new entry could bring the
    // prompt up again.
    Step(1.0f / 60.0f, 5);
    DriveInto("Areas/JobLists/Berlin");
    EXPECT_FALSE(Shown("UI/ShowJobList"));
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(JobOffers, ACityWithoutDestinationsOffersNothing) {
    auto* zone = ComponentAtPath<SetCity>("Areas/Cities/Berlin");
    ASSERT_NE(zone, nullptr);
    // The destinations are taken from the live zone, so the next build has nothing to offer
    // although the truck is still in Berlin.
    zone->jobs.clear();
    Board()->RefreshList();
    Step(1.0f / 60.0f);
    EXPECT_TRUE(Board()->jobs.empty());
    GameObject* content = At(Nav("Jobs/ScrollView/Viewport/Content"));
    EXPECT_EQ(content->transform().childCount(), 0u);
    // The content's height follows the number of items, so an empty list leaves nothing to scroll.
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->sizeDelta.y, 0);
}

TEST_F(JobOffers, OutsideEveryCityTheBoardSaysWhereJobsAreAndBuildsAnewBackInTheCity) {
    Prefs::SetCurrentCity("");
    // Going back and in again through the NoJob panel opens the board anew, and it now goes by the
    // changed city.
    ASSERT_TRUE(Press(Nav("Jobs/Header/Back")));
    ASSERT_TRUE(Press(Nav("Panel/NoJob/Button")));
    EXPECT_TRUE(Shown(Nav("Jobs/GoToCity")));
    Step(1.0f / 60.0f);
    EXPECT_EQ(At(Nav("Jobs/ScrollView/Viewport/Content"))->transform().childCount(), 0u);

    Prefs::SetCurrentCity("Berlin");
    ASSERT_TRUE(Press(Nav("Jobs/Header/Back")));
    ASSERT_TRUE(Press(Nav("Panel/NoJob/Button")));
    EXPECT_FALSE(Shown(Nav("Jobs/GoToCity")));
    // Reopening normally keeps the old offers, but here the list had been emptied, so it must be
    // built again in full.
    EXPECT_EQ(Board()->jobs.size(), 8u);
    EXPECT_TRUE(Shown(Nav("Jobs/ScrollView/Viewport/Content/Job8")));
}

}  // namespace
}  // namespace lh::test
