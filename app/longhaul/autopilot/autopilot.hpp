#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/longhaul/autopilot/control_driver.hpp"
#include "app/longhaul/autopilot/job_ledger.hpp"
#include "app/longhaul/autopilot/park_manoeuvre.hpp"
#include "app/longhaul/autopilot/rig_view.hpp"
#include "app/longhaul/autopilot/route_reader.hpp"
#include "game/autopilot/route_manoeuvre.hpp"
#include "game/autopilot/route_path.hpp"

namespace lh::app {

class VirtualPlayer;

// The computer playing whole jobs as a player would: it looks at the scene and the HUD, and
// works the game through the player's controls and taps on the UI at the real layout. Call
// BeforeFrame before every frame of the game.
class Autopilot {
  public:
    struct Options {
        int jobs = 1;
        // Each finished job's line, as it is finished.
        std::function<void(const std::string&)> print;
    };

    Autopilot(VirtualPlayer& player, Options options);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void BeforeFrame(float dt);
    // Stops driving and lets go of every control: the player has the truck.
    void HandOver();

    bool done() const { return phase_ == Phase::Done || phase_ == Phase::Failed; }
    bool failed() const { return phase_ == Phase::Failed; }
    bool handedOver() const { return handedOver_; }
    const std::string& failure() const { return failure_; }
    const JobLedger& ledger() const { return ledger_; }
    double gameSeconds() const { return gameSeconds_; }
    // What the station services cost, as their pay buttons said.
    float servicesPaid() const { return servicesPaid_; }

  private:
    enum class Phase {
        StartEngine,
        ToBoard,
        OpenBoard,
        ChooseOffer,
        ConfirmOffer,
        CloseMenu,
        ToTrailer,
        BackUnder,
        Couple,
        Drive,
        Service,
        Park,
        Collect,
        Done,
        Failed
    };
    // A stretch of manoeuvring or road, followed with pure pursuit.
    struct Leg {
        RoutePath path;
        bool reverse = false;
        float topKmh = 8;
        SpeedPlan speeds;    // empty: topKmh all along, stopping at the end
        float handBack = 0;  // > 0: done on reaching this far, rolling on without a stop
    };
    // The service station picked on the road ahead: its zone and which kind it is.
    struct Station {
        std::string name;
        GroundPose pose;
        float along = 0;  // beside it on the route
    };

    static bool Tracing();
    void ClearLegs() {
        legs_.clear();
        legS_ = 0;
    }
    void Enter(Phase phase);
    void Fail(const std::string& why);
    // A finger tap at the object's centre; `settle` stands still a few frames after it.
    bool Tap(const std::string& path, bool settle = true);
    bool Shown(const std::string& path) const;
    std::string TextOf(const std::string& path) const;

    // Follows the front leg; true once the last leg is driven to its end and the rig stands.
    bool FollowLegs(float dt);
    DriveCommand Follow(Leg& leg, float& s, bool& ended);
    DriveCommand Hold() const;
    void Steer(DriveCommand& command);
    float TrafficLimit(float kmh) const;
    // How far right of the route to keep so an oncoming car on our line passes on our left.
    float OncomingDodge() const;
    // Legs from the truck's pose to `to` (forward), reversing first when no bend fits.
    bool PlanManoeuvre(const GroundPose& to, float topKmh, const GroundBox* keepOut);
    bool PlanManoeuvre(const GroundPose& to, float topKmh, const GroundBox* keepOut, float spill);
    // The depot yard the truck is in (its 80 m square), if any.
    std::optional<GroundBox> YardAround(const Vector2& at) const;

    void StepStartEngine();
    void StepToBoard();
    void StepChooseOffer();
    void StepToTrailer();
    void StepBackUnder();
    void StepDrive(float dt);
    void StepService();
    void StepPark(float dt);
    void StepCollect();
    void SignalAndCruise(float s, float targetKmh);
    void SetIndicator(int side);
    void CruiseOff();
    // The nearest station of the kind needed on the route ahead of `s`, if any.
    std::optional<Station> StationAhead(float s) const;
    bool TurnIntoStation();
    // Our place on the route within 200 m of `near`; false if the truck is nowhere near it.
    bool FindRoad(float near);

    GroundPose TruckPose() const;
    Vector2 Axle() const;
    float Fuel() const;
    float Condition() const;

    VirtualPlayer& player_;
    ControlDriver driver_;
    Options options_;
    RigView rig_;
    Phase phase_ = Phase::StartEngine;
    float phaseSeconds_ = 0;
    double gameSeconds_ = 0;
    int waitFrames_ = 0;
    std::optional<Vector2> fingerAt_;  // a tap's finger, lifted the next frame
    std::vector<Leg> legs_;
    float legS_ = 0;
    float stuckSeconds_ = 0;
    ReadRoute route_;
    int indicator_ = 0;  // -1 left, 1 right, 0 off: what we switched on
    size_t signalledPiece_ = static_cast<size_t>(-1);
    float cruiseCooldown_ = 0;
    bool serviced_ = false;  // the stop for this stretch is over
    float rejoinS_ = 0;      // where the route goes on after a service stop
    std::optional<Station> station_;
    std::string serviceName_;
    float servicePrice_ = -1;  // what the pay button said, once tapped
    float serviceBefore_ = 0;  // the gauge before
    JobRecord job_;
    double jobStarted_ = 0;
    JobLedger ledger_;
    std::string failure_;
    bool handedOver_ = false;
    ParkManoeuvre park_;
    bool parking_ = false, parkReported_ = false;
    float servicesPaid_ = 0;
    int coupleAttempts_ = 0;
    bool pendingTake_ = false;
    bool lost_ = false;
    float steerDither_ = 0;
    float steerTrim_ = 0;       // what the stick needs beyond the wish, learnt from the wheels
    int knocks_ = 0;            // times the rig got stuck on this job's road
    bool onRoad_ = false;       // following the route itself, not a leg onto it
    bool inSignalled_ = false;  // inside the junction the indicator is on for
    Leg roadLeg_;
    float roadS_ = 0;
    float dodge_ = 0;  // metres right of the route the road is being driven
    Leg serviceBack_;
    bool serviceStopPending_ = false;
};

}  // namespace lh::app
