// The delivery on the real driving scene: the prompt at the destination, the payout with its
// panel and ring, the doubled reward and the way back to full speed.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "game/common/links.hpp"
#include "game/jobs/job_functions.hpp"
#include "game/save/ravo_tools.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/game/jobs/main_fixture.hpp"

namespace lh::test {
namespace {

// Each test begins with the rig standing in the destination's yard, trailer coupled and parking
// spot in place. Payment can be triggered by the prompt's button or by calling AutoPark on the
// panel.
class Delivery : public JobsMain {
  protected:
    // A coupled job from Berlin to Leipzig paying 3,000 for a player at level 1 with 900 XP.
    void SetUp() override {
        SavePlayer();
        Prefs::SetMoney(1000);
        Prefs::SetXp(900);
        Prefs::Job::SetJobID(4);
        Prefs::Job::SetName("CurtainSide");
        Prefs::Job::SetFrom("Berlin");
        Prefs::Job::SetTo("Leipzig");
        Prefs::Job::SetReward(3000);
        Prefs::Job::SetKm(190);
        Prefs::SetIsTrailerContacted(true);
        // This first load serves to read where the yard lies. The position is then saved, and
        // Restart brings the scene up again with the rig there.
        Load();
        // The rig was left in Leipzig's depot yard, facing out of it.
        GameObject* yard = At("Areas/DeliverAreas/Leipzig");
        ASSERT_NE(yard, nullptr);
        // The offset is given in the yard's own axes and turned into world space by its rotation,
        // so it stays inside the yard whichever way that faces.
        const Vector3 at =
            yard->transform().position() + yard->transform().rotation() * Vector3(-20, 0, -10);
        Prefs::SetLastPosition({at.x, 0.3f, at.z});
        Prefs::SetLastRotation(yard->transform().rotation() * Euler(0, 180, 0));
        Restart();
        ASSERT_NE(FindCoupledTrailer(), nullptr);
        ASSERT_NE(At("Areas/DeliverAreas/Leipzig/ParkSpot(Clone)"), nullptr);
    }
    // Looked up anew on each call, so no pointer from before the Restart is kept.
    JobFunctions* Panel() { return ComponentAtPath<JobFunctions>("UI/JobDone"); }
};

TEST_F(Delivery, AutoParkAtTheDestinationPaysOnceAndContinueBringsTheGameBack) {
    ASSERT_TRUE(Shown("UI/Autopark")) << "in the destination's yard with the trailer coupled";
    EXPECT_TRUE(Shown("UI/Autopark/Bg/Button"));
    EXPECT_FALSE(Shown("UI/Autopark/Bg/Slider"));

    // Each source's own mute flag is remembered before the panel opens, so that sources muted
    // earlier can be expected to stay muted afterwards. The references can outlive their objects,
    // which is why the later loops test them before use.
    std::vector<std::pair<Ref<AudioSource>, bool>> sounds;
    for (AudioSource* source : scene->FindObjectsOfType<AudioSource>(true))
        sounds.emplace_back(source, source->mute);
    ASSERT_TRUE(Press("UI/Autopark/Bg/Button"));
    EXPECT_EQ(Prefs::Job::JobID(), 0);
    EXPECT_FALSE(Shown("UI/Autopark"));
    EXPECT_TRUE(Shown("UI/JobDone"));
    // 1000 in hand plus the full 3000, with nothing taken off for damage.
    EXPECT_FLOAT_EQ(Prefs::Money(), 4000);
    EXPECT_EQ(Prefs::Level(), 2);
    EXPECT_EQ(Prefs::Xp(), 400) << "900 + 500 over the cap of 1,000";
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
    // The 190 km job may be counted a little differently each time, so a range is accepted and the
    // panel's text is compared with the stored value.
    EXPECT_GE(Prefs::DistanceDriven(), 180);
    EXPECT_LE(Prefs::DistanceDriven(), 199);
    EXPECT_FLOAT_EQ(Prefs::MoneyEarnt(), 3000);
    // Automatic parking earns no parking bonus, so both lines show a dash.
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Park"), "-");
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/ParkXP"), "-");
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Damage"), RavoTools::MoneyStr(0));
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Total"), RavoTools::MoneyStr(3000));
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/TotalXP"), RavoTools::NumberStr(500) + " XP");
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Top/Dist/Text"),
              std::to_string(Prefs::DistanceDriven()) + " KM");
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Top/Time/Text"), "0d 0h 0m")
        << "a job saved without its clock";
    EXPECT_EQ(At("NavigationPath"), nullptr);
    EXPECT_EQ(At("Areas/DeliverAreas/Leipzig/ParkSpot(Clone)"), nullptr);
    EXPECT_EQ(TextOf("UI/DashBoard/BottomBg/CurrentJob"), "");

    // A second tap in the same moment pays nothing more.
    Panel()->AutoPark(true);
    EXPECT_FLOAT_EQ(Prefs::Money(), 4000);
    EXPECT_EQ(Prefs::CompetedJobs(), 1);

    Step(0.1f, 5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f) << "slow motion behind the panel";
    AudioSource* music = At("UI/JobDone")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    for (const auto& [source, mute] : sounds) {
        if (source) {
            EXPECT_TRUE(source->mute) << "muted behind the panel: " << source->gameObject().name;
        }
    }
    Step(1.0f / 60.0f, 600);  // ten seconds of real time: the ring fills level by level
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Top/Lvl"), "Lvl 2");
    // The new level has a higher cap, 1200 instead of 1000, and the 400 XP left over count towards
    // it.
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Top/XP"), "400 / 1200");
    EXPECT_FALSE(Panel()->startAnimate);

    ASSERT_TRUE(Press("UI/JobDone/Panel/Continue"));
    EXPECT_FALSE(Shown("UI/JobDone"));
    Step(1.0f / 60.0f, 600);  // the menu's ramp back to full speed, where the scene has it
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), VehicleSettings::Instance().fixedTimeStep);
    EXPECT_EQ(GameObject::FindWithTag("Trailer"), nullptr);
    EXPECT_EQ(At("UI/JobDone")->GetComponent<AudioSource>(), nullptr)
        << "the panel's music is gone";
    for (const auto& [source, mute] : sounds) {
        if (source) {
            EXPECT_EQ(source->mute, mute) << "heard as before: " << source->gameObject().name;
        }
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// Half the trailer's condition costs 300 and parking by hand brings 100, so 3000 - 300 + 100 =
// 2800 is paid. Doubling adds 2800 again for 6600 in hand, while the earned sum stays at 2800.
TEST_F(Delivery, DoublingPaysTheTotalOnceMoreWithoutCountingItAsEarned) {
    Prefs::SetTrailerDamage(0.5f);
    Panel()->AutoPark(false);
    EXPECT_FLOAT_EQ(Prefs::Money(), 1000 + 2800);
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Damage"), RavoTools::MoneyStr(-300));
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Park"), RavoTools::MoneyStr(100));
    // The payout sets the trailer's condition back to whole, which is 1.
    EXPECT_FLOAT_EQ(Prefs::TrailerDamage(), 1);

    // One video at a time: the button waits for the service's answer.
    Button* twice = At("UI/JobDone/Panel/Double")->GetComponent<Button>();
    ASSERT_TRUE(Press("UI/JobDone/Panel/Double"));
    // Waits at most 600 frames, ten seconds, for either outcome: the button usable again or the
    // text reading "Doubled".
    for (int frame = 0;
         frame < 600 && !twice->interactable && TextOf("UI/JobDone/Panel/Double/Text") != "Doubled";
         ++frame) {
        Step(1.0f / 60.0f);
    }
    // Watched, the video doubled it; not shown, the button came back and a grant doubles it.
    auto* reward = FindLinkInScene<PayoutRewardLink>();
    ASSERT_NE(reward, nullptr);
    // If the video has not paid, this call grants the reward. The call after it is then one too
    // many in both cases and must add nothing.
    if (twice->interactable) reward->DoubleReward();
    reward->DoubleReward();
    EXPECT_FLOAT_EQ(Prefs::Money(), 1000 + 2800 * 2) << "doubled once";
    EXPECT_FLOAT_EQ(Prefs::MoneyEarnt(), 2800);
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Double/Text"), "Doubled");
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Total"), RavoTools::MoneyStr(5600));
    EXPECT_FALSE(At("UI/JobDone/Panel/Double")->GetComponent<Button>()->interactable);
}

TEST_F(Delivery, ContinueBeforeTheSlowMotionCancelsIt) {
    Panel()->AutoPark(true);
    // A single frame is too short for the slow motion to have begun. The second that follows the
    // press is longer than the wait it needs, so a start that was not cancelled would show.
    Step(1.0f / 60.0f);
    ASSERT_TRUE(Press("UI/JobDone/Panel/Continue"));
    Step(0.1f, 10);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "the waiting slow motion never comes";
}

TEST_F(Delivery, CancellingInsideTheDestinationClosesThePromptSoNothingIsPaid) {
    ASSERT_TRUE(Shown("UI/Autopark"));
    // The job board is part of the settings panel, which is opened before the board is used.
    SetActiveIfFound(At("UI/SettingsPanel"), true);
    ASSERT_NE(Board(), nullptr);
    Board()->CancelJob();
    EXPECT_FALSE(Shown("UI/Autopark"));
    EXPECT_FALSE(Press("UI/Autopark/Bg/Button"));
    // The prompt is closed, so payment is tried directly. Cancelling takes 600 and leaves 400; the
    // 3000 must not arrive.
    Panel()->AutoPark(true);
    EXPECT_FLOAT_EQ(Prefs::Money(), 1000 - 600);
    EXPECT_EQ(Prefs::CompetedJobs(), 0);
}

}  // namespace
}  // namespace lh::test
