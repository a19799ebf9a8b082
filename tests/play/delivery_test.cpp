// A delivery as the player makes it: a coupled job from Berlin to Leipzig, the rig put on the
// street outside Leipzig's depot, backed through the gate into the marked spot with the
// player's own controls until the check completes; the panel's sums, the saved totals, the
// way back to full speed, the auto-park path, and the company page after a restart.
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "game/common/fleet.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

std::string TextOf(const std::string& path) {
    GameObject* go = FindIncludingHidden(path);
    Text* label = go ? go->GetComponent<Text>() : nullptr;
    return label ? label->text : "<missing " + path + ">";
}

class DeliveryPlay : public PlayFixture {
  protected:
    // An earlier session took the job in Berlin and coupled its trailer.
    void SaveCoupledJob() {
        Saved([] {
            Prefs::SetFirstRun(false);
            Prefs::SetTruckBought("Renault");
            Prefs::SetTruckBought("CurtainSide");
            Prefs::SetMoney(1000);
            Prefs::SetXp(900);
            Prefs::Job::SetJobID(2);
            Prefs::Job::SetName("CurtainSide");
            Prefs::Job::SetFrom("Berlin");
            Prefs::Job::SetTo("Leipzig");
            Prefs::Job::SetReward(3000);
            Prefs::Job::SetKm(190);
            Prefs::SetIsTrailerContacted(true);
        });
    }
    // The rig on the street before Leipzig's depot, facing away from it, the trailer's middle
    // `outside` metres before the gate on the line of the park spot.
    void PutRigBeforeTheGate(float outside) {
        StartGame();
        Frames(2);
        GameObject* yard = FindIncludingHidden("Areas/DeliverAreas/Leipzig");
        GameObject* trailer = GameObject::FindWithTag("Trailer");
        VehicleController* truck = Truck();
        ASSERT_TRUE(yard && trailer && truck);
        const float hitch =
            glm::distance(truck->transform().position(), trailer->transform().position());
        const Quaternion inward = yard->transform().rotation();
        const Vector3 in = inward * Vector3(0, 0, 1);
        const Vector3 spotLine = yard->transform().position() - in * (40 + outside);
        const Vector3 at = spotLine - in * hitch;
        StopGame();
        Saved([&] {
            Prefs::SetLastPosition({at.x, 0.3f, at.z});
            Prefs::SetLastRotation(inward * Euler(0, 180, 0));
            Prefs::SetLastTrailerRotation(inward * Euler(0, 180, 0));
        });
    }
    // Reverses at walking pace until the delivery panel opens.
    bool BackIntoTheSpot(bool& sliderSeen) {
        Press(Control::Gear);
        const bool done = RunUntil(
            [&] {
                sliderSeen |= Shown("UI/Autopark/Bg/Slider");
                if (Kmh() < 6) {
                    Hold(Control::Gas);
                } else {
                    Release(Control::Gas);
                }
                return Shown("UI/JobDone");
            },
            120);
        Release(Control::Gas);
        Hold(Control::Brake);
        Seconds(0.5f);
        Release(Control::Brake);
        return done;
    }
};

TEST_F(DeliveryPlay, BackedIntoLeipzigsSpotPaysTheParkingBonusAndSavesTheTotals) {
    SaveCoupledJob();
    PutRigBeforeTheGate(5);
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    ASSERT_NE(FindCoupledTrailer(), nullptr);
    EXPECT_FALSE(Shown("UI/Autopark"));

    bool sliderSeen = false;
    ASSERT_TRUE(BackIntoTheSpot(sliderSeen)) << "the check reaches 95 with the trailer in the spot";
    EXPECT_TRUE(sliderSeen) << "the prompt showed the parking progress on the way in";
    EXPECT_FALSE(Shown("UI/Autopark"));
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FLOAT_EQ(Prefs::Money(), 1000 + 3000 + 100);
    EXPECT_EQ(Prefs::Level(), 2) << "900 + 600 over the cap of 1,000";
    EXPECT_EQ(Prefs::Xp(), 500);
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
    const int driven = Prefs::DistanceDriven();
    EXPECT_GE(driven, 180);
    EXPECT_LE(driven, 199);
    EXPECT_FLOAT_EQ(Prefs::MoneyEarnt(), 3100);
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Park"), RavoTools::MoneyStr(100));
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Total"), RavoTools::MoneyStr(3100));
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/TotalXP"), RavoTools::NumberStr(600) + " XP");
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Top/Dist/Text"), std::to_string(driven) + " KM");

    Seconds(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f) << "slow motion behind the panel";
    ASSERT_TRUE(Tap("UI/JobDone/Panel/Continue"));
    EXPECT_FALSE(Shown("UI/JobDone"));
    RunUntil([] { return Time::timeScale() >= 1; }, 5);  // the menu's ramp back to full speed
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(GameObject::FindWithTag("Trailer"), nullptr);
    if (GameObject* engine = FindIncludingHidden("Truck/Renault/Sounds/Engine")) {
        EXPECT_FALSE(engine->GetComponent<AudioSource>()->mute) << "the engine is heard again";
    }

    // What was saved at the payout is there after a restart; the company page shows it.
    StopGame();
    Saved([] { Prefs::SetLastPosition({0, 0, 0}); });  // back at Berlin's depot
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
    EXPECT_FLOAT_EQ(Prefs::Money(), 4100);
    EXPECT_EQ(Prefs::Level(), 2);
    Hold(Control::Gas);
    ASSERT_TRUE(RunUntil([] { return Shown("UI/ShowJobList"); }, 20));
    Release(Control::Gas);
    Hold(Control::Brake);
    RunUntil([] { return Kmh() < 0.5f; }, 10);
    Release(Control::Brake);
    ASSERT_TRUE(Tap("UI/ShowJobList/Bg/Yes"));
    ASSERT_TRUE(Tap("UI/SettingsPanel/Navigation/Jobs/Header/Back"));
    ASSERT_TRUE(Tap("UI/SettingsPanel/Navigation/Panel/Profile/Company"));
    const std::string page = "UI/SettingsPanel/Navigation/Company/Content/";
    // The starter truck and trailer, of every make and kind there is.
    EXPECT_EQ(TextOf(page + "Vals/TrucksVal"), "1/" + std::to_string(fleet::kTruckMakes.size()));
    EXPECT_EQ(TextOf(page + "Vals/TrailersVal"),
              "1/" + std::to_string(fleet::kTrailerKinds.size()));
    EXPECT_EQ(TextOf(page + "Vals/JobsVal"), "1");
    EXPECT_EQ(TextOf(page + "Vals/MoneyEarnedVal"), RavoTools::MoneyStr(3100));
    EXPECT_EQ(TextOf(page + "Vals/DistanceDrivenVal"),
              RavoTools::NumberStr(static_cast<float>(driven)) + " KM");
    EXPECT_EQ(TextOf(page + "Xp"), "500 / 1200 XP");
    EXPECT_EQ(TextOf(page + "Lvl"), "Lvl 2");
}

// A game saved with the rig already inside the destination's yard opens with the parking
// prompt up; the start button above it still takes the tap, so the bonus stays within reach.
TEST_F(DeliveryPlay, LoadedInsideTheYardTheEngineStillStarts) {
    SaveCoupledJob();
    PutRigBeforeTheGate(-20);
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Autopark") && Shown("UI/StartEngine"); }, 20))
        << "the prompt and the start button are both up";
    ASSERT_TRUE(StartEngineAndWait());
    EXPECT_TRUE(Shown("UI/Autopark"));
    EXPECT_EQ(Prefs::Job::JobID(), 2) << "nothing was paid by the tap";
}

TEST_F(DeliveryPlay, TheAutoParkButtonPaysWithoutTheBonus) {
    SaveCoupledJob();
    PutRigBeforeTheGate(5);
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    Press(Control::Gear);
    Hold(Control::Gas);
    const bool offered = RunUntil([] { return Shown("UI/Autopark/Bg/Button"); }, 60);
    Release(Control::Gas);
    Hold(Control::Brake);
    RunUntil([] { return Kmh() < 0.5f; }, 10);
    Release(Control::Brake);
    ASSERT_TRUE(offered) << "backing through the gate opens the prompt";
    ASSERT_TRUE(Tap("UI/Autopark/Bg/Button"));
    EXPECT_TRUE(Shown("UI/JobDone"));
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FLOAT_EQ(Prefs::Money(), 4000);
    EXPECT_EQ(Prefs::Xp(), 400);
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Park"), "-");
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/ParkXP"), "-");
    EXPECT_FALSE(Tap("UI/Autopark/Bg/Button")) << "the prompt is gone: nothing to pay twice";
    EXPECT_FLOAT_EQ(Prefs::Money(), 4000);
    ASSERT_TRUE(Tap("UI/JobDone/Panel/Continue"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace lh::test
