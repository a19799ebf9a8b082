// Every spot can be backed into: for each depot and each trailer kind, a coupled job to that
// depot, the rig at the depot's gate facing in, and the autopilot backs the trailer into the
// marked spot through the player's controls until the game's own check completes it (95 %),
// without the auto-park.
#include <string>

#include "app/longhaul/autopilot/control_driver.hpp"
#include "app/longhaul/autopilot/park_manoeuvre.hpp"
#include "app/longhaul/autopilot/rig_view.hpp"
#include "engine/ui/text.hpp"
#include "game/common/cities.hpp"
#include "game/common/fleet.hpp"
#include "game/common/scene_paths.hpp"
#include "game/save/prefs.hpp"
#include "game/save/ravo_tools.hpp"
#include "tests/play/play_fixture.hpp"

namespace lh::test {
namespace {

std::string TextOf(const std::string& path) {
    GameObject* go = FindIncludingHidden(path);
    Text* label = go ? go->GetComponent<Text>() : nullptr;
    return label ? label->text : "<missing " + path + ">";
}

struct Delivery {
    const char* depot;
    std::string_view trailer;
};

class ParkProof : public PlayFixture, public ::testing::WithParamInterface<Delivery> {
  protected:
    void SaveCoupledJob(const Delivery& d) {
        Saved([&] {
            Prefs::SetFirstRun(false);
            Prefs::SetTruckBought("Renault");
            Prefs::SetTruckBought(d.trailer);
            Prefs::SetMoney(1000);
            Prefs::Job::SetJobID(7);
            Prefs::Job::SetName(d.trailer);
            Prefs::Job::SetFrom(std::string(d.depot) == "Berlin" ? "Leipzig" : "Berlin");
            Prefs::Job::SetTo(d.depot);
            Prefs::Job::SetReward(2000);
            Prefs::Job::SetKm(100);
            Prefs::SetIsTrailerContacted(true);
        });
    }
    // The truck at the gate, facing into the yard, the trailer straight behind it on the street.
    void PutRigAtTheGate(const std::string& depot) {
        StartGame();
        Frames(2);
        GameObject* yard = FindIncludingHidden(scene_paths::DeliverArea(depot));
        ASSERT_NE(yard, nullptr);
        const Quaternion inward = yard->transform().rotation();
        const Vector3 in = inward * Vector3(0, 0, 1);
        const Vector3 gate = yard->transform().position() - in * 40.0f;
        const Vector3 at = gate - in * 6.0f;
        StopGame();
        Saved([&] {
            Prefs::SetLastPosition({at.x, 0.3f, at.z});
            Prefs::SetLastRotation(inward);
            Prefs::SetLastTrailerRotation(inward);
        });
    }
};

TEST_P(ParkProof, TheAutopilotBacksTheTrailerIntoTheSpot) {
    const Delivery& d = GetParam();
    SaveCoupledJob(d);
    PutRigAtTheGate(d.depot);
    StartGame();
    ASSERT_TRUE(StartEngineAndWait());
    const app::RigView start = app::LookAtRig();
    ASSERT_TRUE(start.coupled) << "the job's trailer is on the fifth wheel";
    const app::SpotView spot = app::LookAtSpot();
    ASSERT_TRUE(spot.found) << "the destination's spot is placed";

    const float truckBefore = Prefs::TruckDamage();
    app::ControlDriver driver(player());
    app::ParkManoeuvre park;
    park.Begin(start, spot);
    int frames = 0;
    bool overTheBayEarly = false;
    const bool over = RunUntil(
        [&] {
            const app::RigView rig = app::LookAtRig();
            driver.Drive(park.Step(rig, kDt), rig);
            ++frames;
            // The spot's prompt tells a trailer over the bay: not before the backing.
            const autopilot::ParkPhase now = park.controller()->phase();
            if (now == autopilot::ParkPhase::Forward &&
                (Shown("UI/Autopark/Bg/Wrong") || Shown("UI/Autopark/Bg/Slider")))
                overTheBayEarly = true;
            return park.state() != app::ParkManoeuvre::State::Driving;
        },
        app::ParkManoeuvre::kTimeLimit + 10);
    driver.LetGo();
    ASSERT_TRUE(over);
    // For the report of the run (the test's XML output), not checked.
    RecordProperty("gameSeconds", static_cast<int>(static_cast<float>(frames) * kDt));
    RecordProperty("pullUps", park.controller()->pullUps());
    const app::RigView end = app::LookAtRig();
    EXPECT_EQ(park.state(), app::ParkManoeuvre::State::Done)
        << park.failure() << "; trailer " << glm::distance(end.trailerPosition, spot.position)
        << " m from the spot after " << park.controller()->pullUps() << " pull-ups";
    EXPECT_EQ(Prefs::Job::JobID(), 0) << "the job was paid out";
    const autopilot::ParkPhase phase = park.controller()->phase();
    EXPECT_TRUE(phase == autopilot::ParkPhase::Reverse || phase == autopilot::ParkPhase::Done)
        << "the check completed while backing, not on a forward pass over the spot";
    EXPECT_EQ(end.gear, -1);
    EXPECT_FALSE(overTheBayEarly) << "drove over the bay before backing into it";
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Park"), RavoTools::MoneyStr(100))
        << "with the parking bonus: parked by backing, not by the auto-park";
    EXPECT_EQ(TextOf("UI/JobDone/Panel/Content/Damage"), RavoTools::MoneyStr(0))
        << "the trailer hit nothing on the way";
    EXPECT_FLOAT_EQ(Prefs::TruckDamage(), truckBefore) << "nor did the truck";
}

// The game's own lists: a new depot or trailer kind is proven with the rest.
#define LH_CITY_NAME(city) #city,
constexpr const char* kDepots[] = {LH_CITIES(LH_CITY_NAME)};
#undef LH_CITY_NAME

std::vector<Delivery> Deliveries() {
    std::vector<Delivery> all;
    for (const char* depot : kDepots) {
        for (const std::string_view trailer : fleet::kTrailerKinds) all.push_back({depot, trailer});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(DepotsAndTrailers, ParkProof, ::testing::ValuesIn(Deliveries()),
                         [](const auto& p) {
                             return std::string(p.param.depot) + "_" + std::string(p.param.trailer);
                         });

}  // namespace
}  // namespace lh::test
