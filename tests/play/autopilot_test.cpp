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
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/save/prefs.hpp"
#include "platform/sky/date_time.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

using app::Control;

class AutopilotPlay : public PlayFixture {
  protected:
    ~AutopilotPlay() override { PinToday(0, 0, 0); }

    // A new player's first day, with every random draw fixed, and the autopilot at the wheel;
    // `saved` writes what an earlier session left in the store.
    void StartSeeded(uint32_t seed, const std::function<void()>& saved = {}) {
        if (saved) Saved(saved);
        Random::InitState(seed);
        PinToday(2026, 6, 1);
        StartGame();
        lines_.clear();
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

// A saved game left with the tank or the truck low: on the job's motorway the autopilot turns
// into the station of the kind it needs, stops in its zone, pays the price its offer shows
// with the offer's own button, and goes on to deliver.
struct LowCase {
    const char* station;  // the kind its name starts with
    const char* gauge;
    float fuel, condition;
};

class AutopilotService : public AutopilotPlay, public ::testing::WithParamInterface<LowCase> {};

TEST_P(AutopilotService, LowOnFuelOrConditionItStopsAtAStationAndPaysWhatTheOfferSays) {
    const LowCase& c = GetParam();
    StartSeeded(6, [&] {
        Prefs::SetFuel(c.fuel);
        Prefs::SetTruckDamage(c.condition);
    });
    auto gauge = [&] {
        auto* image = ComponentAtPath<Image>(std::string("UI/DashBoard/") + c.gauge + "/Radial");
        return image ? image->fillAmount() : -1.0f;
    };
    std::string offered;
    float standing = 1e9f, after = -1;
    Pilot(
        [&] {
            if (Shown("UI/RepairGas/Bg/Pay")) {
                offered = ComponentAtPath<Text>("UI/RepairGas/Bg/Pay/Text")->text;
                standing = std::abs(Kmh());
            } else if (!offered.empty() && after < 0) {
                after = gauge();
            }
            return pilot_->done();
        },
        1500);
    ASSERT_TRUE(pilot_->done());
    ASSERT_FALSE(pilot_->failed()) << pilot_->failure();
    ASSERT_FALSE(offered.empty()) << "no station's offer came up";
    EXPECT_LT(standing, 0.5f) << "paid standing in the zone";
    EXPECT_FLOAT_EQ(after, 1) << "the offer paid filled the gauge";
    ASSERT_EQ(lines_.size(), 2u);
    const float price = app::JobLedger::NumberIn(offered);
    EXPECT_GT(price, 0);
    EXPECT_EQ(lines_[0].rfind(std::string("service: ") + c.station, 0), 0u) << lines_[0];
    EXPECT_NE(lines_[0].find("paid " + std::to_string(static_cast<int>(price)) + ","),
              std::string::npos)
        << lines_[0] << " against " << offered;
    EXPECT_FLOAT_EQ(pilot_->servicesPaid(), price);
    const app::JobRecord& job = pilot_->ledger().jobs().at(0);
    EXPECT_NEAR(Prefs::Money(), 10000 + job.pay - price, 0.5f);
    EXPECT_EQ(Prefs::CompetedJobs(), 1) << "and the job delivered";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutopilotService,
                         ::testing::Values(LowCase{"Gas", "Fuel", 0.2f, 1},
                                           LowCase{"Repair", "TruckDamage", 1, 0.3f}),
                         [](const auto& kind) { return std::string(kind.param.station); });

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
