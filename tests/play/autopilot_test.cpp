// The computer playing the real game as a player does: a whole seeded job from Berlin's depot
// through the controls and taps (board, trailer, roads, spot, payout), its printed line
// checked against what the game saved; and the hand-over, after which the truck is the
// player's again.
#include <optional>
#include <string>
#include <vector>

#include "app/longhaul/autopilot/autopilot.hpp"
#include "app/longhaul/autopilot/rig_view.hpp"
#include "engine/core/random.hpp"
#include "game/save/prefs.hpp"
#include "platform/sky/date_time.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class AutopilotPlay : public PlayFixture {
  protected:
    ~AutopilotPlay() override { PinToday(0, 0, 0); }

    // A new player's first day, with every random draw fixed, and the autopilot at the wheel.
    void StartSeeded(uint32_t seed) {
        Random::InitState(seed);
        PinToday(2026, 6, 1);
        StartGame();
        pilot_.emplace(player(),
                       app::Autopilot::Options{.jobs = 1, .print = [this](const std::string& line) {
                                                   lines_.push_back(line);
                                               }});
    }
    // Frames with the autopilot deciding before each, until `until` holds or it is done.
    bool Pilot(const std::function<bool()>& until, float seconds) {
        const int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames && !pilot_->done(); ++i) {
            if (until()) return true;
            pilot_->BeforeFrame(kDt);
            Frames(1);
        }
        return until();
    }

    std::optional<app::Autopilot> pilot_;
    std::vector<std::string> lines_;
};

TEST_F(AutopilotPlay, PlaysAWholeJobAndItsLineIsWhatTheGameSaved) {
    StartSeeded(6);
    bool coupled = false;
    Pilot(
        [&] {
            coupled |= app::LookAtRig().coupled;
            return pilot_->done();
        },
        1200);
    ASSERT_TRUE(pilot_->done()) << "a job within twenty minutes of game time";
    ASSERT_FALSE(pilot_->failed()) << pilot_->failure();
    EXPECT_TRUE(coupled) << "it backed under the trailer and coupled it";
    ASSERT_EQ(lines_.size(), 1u);
    ASSERT_EQ(pilot_->ledger().jobs().size(), 1u);
    const app::JobRecord& job = pilot_->ledger().jobs()[0];
    EXPECT_EQ(job.from, "Berlin");
    EXPECT_EQ(lines_[0], app::JobLedger::Line(1, job));
    EXPECT_FALSE(job.autoParked) << "backed into the spot, with the parking bonus";
    // The line is read off the delivery panel, which shows whole money; the game's own books
    // agree with it to the cent it rounds away.
    EXPECT_NEAR(Prefs::Money(), 10000 + job.pay, 0.5f);
    EXPECT_EQ(Prefs::DistanceDriven(), job.km);
    EXPECT_EQ(Prefs::CompetedJobs(), 1);
    EXPECT_EQ(Prefs::Job::JobID(), 0) << "the job is over";
    EXPECT_FALSE(Shown("UI/JobDone")) << "the pay was collected with Continue";
    EXPECT_EQ(GameObject::FindWithTag("Trailer"), nullptr);
}

// Once the player takes over (any key or touch in the window), nothing more comes from the
// autopilot: the truck rolls out on its own and answers the player's gas.
TEST_F(AutopilotPlay, AfterTheHandOverTheTruckIsThePlayers) {
    StartSeeded(6);
    ASSERT_TRUE(Pilot([] { return app::LookAtRig().coupled && Kmh() > 30; }, 300))
        << "out on the road with the trailer";
    pilot_->HandOver();
    EXPECT_TRUE(pilot_->handedOver());
    const float rolling = Kmh();
    for (int i = 0; i < 300; ++i) {
        pilot_->BeforeFrame(kDt);  // the loop keeps calling; it does nothing any more
        Frames(1);
    }
    EXPECT_LT(Kmh(), rolling - 3) << "no gas from the autopilot: the rig coasts";
    const float coasting = Kmh();
    Hold(Control::Gas);
    Seconds(5);
    Release(Control::Gas);
    EXPECT_GT(Kmh(), coasting + 3) << "the player's own gas drives it";
}

}  // namespace
}  // namespace lh::test
