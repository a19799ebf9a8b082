// The job board as the player meets it: into Berlin's depot, the prompt, the first offer
// taken, its trailer at the pick-up and the route, the current-job panel, the saved job after
// a restart, and the cancellation with its penalty.
#include <string>

#include "engine/render/camera.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/jobs/job_list.hpp"
#include "game/jobs/job_rules.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

const std::string kNav = "UI/SettingsPanel/Navigation/";

// A missing object or label comes back as a text with its path in it, so a failed comparison says
// what was not found, and a check for an empty text does not pass on a label that is gone.
std::string TextOf(const std::string& path) {
    GameObject* go = FindIncludingHidden(path);
    Text* label = go ? go->GetComponent<Text>() : nullptr;
    return label ? label->text : "<missing " + path + ">";
}

class JobBoardPlay : public PlayFixture {
  protected:
    // A new player who has also bought the second trailer of level 1, so that every first
    // offer may be taken.
    void StartNewPlayer() {
        Saved([] { Prefs::SetTruckBought("Container"); });
        StartGame();
        ASSERT_TRUE(StartEngineAndWait());
    }
    // Drives out of the yard into the depot's job-list corner and opens the board there.
    void DriveToTheBoard() {
        Hold(Control::Gas);
        // The result is kept and asserted only once the truck has stopped: a failed ASSERT returns
        // at once and would leave the gas held.
        const bool offered = RunUntil([] { return Shown("UI/ShowJobList"); }, 20);
        Release(Control::Gas);
        Hold(Control::Brake);
        RunUntil([] { return Kmh() < 0.5f; }, 10);
        Release(Control::Brake);
        ASSERT_TRUE(offered) << "driving out of the yard passes the job-list corner";
        EXPECT_EQ(Prefs::CurrentCity(), "Berlin");
        // Asked a second time because the truck rolls on while braking and may have left the
        // corner where the prompt first appeared.
        ASSERT_TRUE(Shown("UI/ShowJobList"))
            << "stopped inside the corner, at " << Kmh() << " km/h";
        ASSERT_TRUE(CentreOf("UI/ShowJobList/Bg/Yes").has_value());
        ASSERT_TRUE(Tap("UI/ShowJobList/Bg/Yes"));
        ASSERT_TRUE(Shown(kNav + "Jobs"));
        EXPECT_FALSE(Shown("UI/ShowJobList"));
    }
    JobList::Job TakeTheFirstOffer() {
        auto* board = ComponentAtPath<JobList>("UI/SettingsPanel/Navigation");
        // EXPECT and not ASSERT, since an ASSERT can only stand in a function that returns void.
        // The next line does the early exit instead, giving an empty job when there is no board or
        // no offer.
        EXPECT_NE(board, nullptr);
        if (!board || board->jobs.empty()) return {};
        // A copy, so that callers can still compare with the offer after the board has changed.
        // The button below takes the offer chosen on the board, so the first one has to be the
        // chosen one when this is called.
        const JobList::Job offer = board->jobs[0];
        EXPECT_TRUE(Tap(kNav + "Jobs/GetJob/Button"));
        EXPECT_TRUE(Shown(kNav + "Jobs/Warn/Sure"));
        EXPECT_TRUE(Tap(kNav + "Jobs/Warn/Sure/Yes"));
        return offer;
    }
};

TEST_F(JobBoardPlay, TheFirstOfferOfBerlinBecomesTheJobAndIsThereAfterARestart) {
    StartNewPlayer();
    DriveToTheBoard();
    // rfind with position 0 looks at the very start only, so a result of 0 means that the header
    // begins with "To ".
    EXPECT_EQ(TextOf(kNav + "Jobs/ScrollView/Viewport/Content/Job1/Header/Text").rfind("To ", 0),
              0u);
    // Each offer says what it carries and shows its trailer.
    auto* board = ComponentAtPath<JobList>("UI/SettingsPanel/Navigation");
    ASSERT_NE(board, nullptr);
    for (const JobList::Job& job : board->jobs) {
        // The list items are named after the job's ID, which starts at 1: the offer at jobs[0] is
        // the item Job1.
        const std::string item =
            kNav + "Jobs/ScrollView/Viewport/Content/Job" + std::to_string(job.JobID) + "/";
        EXPECT_FALSE(TextOf(item + "Load/Value").empty()) << item;
        auto* picture = ComponentAtPath<RawImage>(item + "Trailer");
        ASSERT_NE(picture, nullptr) << item;
        EXPECT_NE(picture->texture, nullptr) << item << " " << job.Name;
        // Choosing it brings both of its cities into the map's view.
        board->ShowJob(job.JobID, false);
        // One frame passes so that the map camera has answered the choice before it is measured.
        Frames(1);
        auto* camera =
            ComponentAtPath<Camera>("Assets/MenuNavigation/NavCamSpace/NavCam/MenuNavCam");
        ASSERT_TRUE(camera && camera->targetTexture);
        for (const std::string& city : {job.From, job.To}) {
            const Vector3 pin = FindIncludingHidden("Assets/MenuNavigation/Canvas/Pins/" + city)
                                    ->transform()
                                    .position();
            // This camera draws into a texture, so the pin's position is held against the
            // texture's width and height and not against the window's.
            const Vector3 at = camera->WorldToScreenPoint(pin);
            EXPECT_TRUE(at.x > 0 && at.x < static_cast<float>(camera->targetTexture->width) &&
                        at.y > 0 && at.y < static_cast<float>(camera->targetTexture->height))
                << city << " of the offer to " << job.To;
        }
    }
    ASSERT_TRUE(Tap(kNav + "Jobs/ScrollView/Viewport/Content/Job1"));  // the first again
    const JobList::Job offer = TakeTheFirstOffer();
    // The ID also tells whether there is a job at all: 0 stands for none, as after the
    // cancellation in the next test.
    ASSERT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_EQ(Prefs::Job::To(), offer.To);

    GameObject* trailer = GameObject::FindWithTag("Trailer");
    ASSERT_NE(trailer, nullptr);
    const Vector3 spawn =
        FindIncludingHidden("Areas/SpawnPoints/Berlin/TrailerSpawn")->transform().position();
    EXPECT_LT(glm::distance(trailer->transform().position(), spawn), 1.5f)
        << "waiting at the pick-up";
    GameObject* route = FindIncludingHidden("NavigationPath");
    ASSERT_NE(route, nullptr);
    EXPECT_GT(route->transform().childCount(), 2u) << "exit, roads and entry to " << offer.To;
    EXPECT_TRUE(Shown(kNav + "Panel/CurrentJob"));
    EXPECT_EQ(TextOf(kNav + "Panel/CurrentJob/Path"), "Berlin to " + offer.To);
    EXPECT_EQ(TextOf(kNav + "Panel/CurrentJob/Km/Value"), std::to_string(offer.Km) + " KM");
    // This line and the pay per kilometre build their expected text with the game's own
    // formatters, so they check which figures the panel shows, not how they are written.
    EXPECT_EQ(TextOf(kNav + "Panel/CurrentJob/Reward/Value"),
              RavoTools::MoneyStr(offer.Reward, false));
    EXPECT_EQ(TextOf(kNav + "Panel/CurrentJob/KMP/Value"), PayPerKmText(offer.Reward, offer.Km));
    EXPECT_EQ(TextOf(kNav + "Panel/CurrentJob/CargoDamage/Value"), "% 0");
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"),
              "To: " + offer.To + ", " + RavoTools::MoneyStr(offer.Reward, false));

    Restart();
    ASSERT_TRUE(StartEngineAndWait());
    EXPECT_EQ(Prefs::Job::JobID(), 1);
    EXPECT_EQ(Prefs::Job::To(), offer.To);
    // Looked up anew, because the earlier pointer belongs to the game that Restart has ended.
    GameObject* again = GameObject::FindWithTag("Trailer");
    ASSERT_NE(again, nullptr) << "the saved job's trailer is spawned again";
    EXPECT_LT(glm::distance(again->transform().position(), spawn), 1.5f);
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"),
              "To: " + offer.To + ", " + RavoTools::MoneyStr(offer.Reward, false));
}

// The penalty is the reward divided by five, so a job worth 3,000 would cost 600 to drop. The
// question has to name that sum before Yes takes it from the balance.
TEST_F(JobBoardPlay, CancellingTheJobCostsAFifthAndClearsIt) {
    StartNewPlayer();
    DriveToTheBoard();
    // Read before the offer is taken, so the comparison at the end also shows that taking a job
    // costs nothing by itself.
    const float money = Prefs::Money();
    const JobList::Job offer = TakeTheFirstOffer();
    ASSERT_EQ(Prefs::Job::JobID(), 1);
    ASSERT_TRUE(Tap(kNav + "Panel/CurrentJob/Cancel"));
    EXPECT_EQ(TextOf(kNav + "Panel/CurrentJob/Warn/Sure/Text"),
              "Do you want to Cancel Job \r\nfor a penalty of " +
                  RavoTools::MoneyStr(offer.Reward / 5) + "?");
    ASSERT_TRUE(Tap(kNav + "Panel/CurrentJob/Warn/Sure/Yes"));
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FLOAT_EQ(Prefs::Money(), money - offer.Reward / 5);
    EXPECT_EQ(GameObject::FindWithTag("Trailer"), nullptr);
    EXPECT_EQ(FindIncludingHidden("NavigationPath"), nullptr);
    // The path has to carry the spot's exact name, "(Clone)" included, for a null result to mean
    // that it was removed.
    EXPECT_EQ(FindIncludingHidden("Areas/DeliverAreas/" + offer.To + "/ParkSpot(Clone)"), nullptr);
    EXPECT_TRUE(Shown(kNav + "Panel/NoJob"));
    // Money is read after the cancellation, so the profile must show the balance with the penalty
    // already taken off.
    EXPECT_EQ(TextOf(kNav + "Panel/Profile/Panel/Balance"), RavoTools::MoneyStr(Prefs::Money()));
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"), "");
}

}  // namespace
}  // namespace lh::test
