#pragma once
#include <optional>
#include <string>

#include "app/longhaul/autopilot/drive_command.hpp"
#include "app/longhaul/autopilot/rig_view.hpp"
#include "game/autopilot/park_controller.hpp"

namespace lh::app {

// The marked spot of the current job's destination depot, as the game places it.
struct SpotView {
    bool found = false;
    Vector3 position;
    float yaw = 0;  // the spot's forward; a parked trailer faces the other way
    // The depot's yard (its delivery area's box), where the manoeuvre keeps to.
    bool hasYard = false;
    Vector3 yardCentre;
    float yardYaw = 0;
    Vector2 yardHalfSize{0, 0};  // across, along
};
SpotView LookAtSpot();

// Backs the coupled trailer into the spot in the live game: plans from the rig's pose, then
// drives the plan with the cascade controller frame by frame. Done when the game's own park
// check completes (the delivery panel opens); failed when the plan gives up or time runs out,
// and then the prompt's auto-park is what is left.
class ParkManoeuvre {
  public:
    enum class State { Driving, Done, Failed };

    void Begin(const RigView& rig, const SpotView& spot);
    DriveCommand Step(const RigView& rig, float dt);

    State state() const { return state_; }
    // Why it failed, for the run's log line.
    const std::string& failure() const { return failure_; }
    // The backing is over and the game has not completed the job: tap the prompt's button.
    bool wantsAutoPark() const { return state_ == State::Failed; }
    const autopilot::ParkController* controller() const {
        return controller_ ? &*controller_ : nullptr;
    }

    static constexpr const char* kAutoParkButton = "UI/Autopark/Bg/Button";
    static constexpr float kTimeLimit = 300;  // seconds of game time for one spot
    static constexpr float kSettleTime = 3;   // stopped at the end before giving up

  private:
    DriveCommand Fail(const char* why);
    DriveCommand Pedals(float wanted, float measured, float dt);

    autopilot::RigGeometry geometry_;
    autopilot::ParkSettings settings_;
    std::optional<autopilot::ParkController> controller_;
    State state_ = State::Failed;
    std::string failure_ = "not begun";
    float elapsed_ = 0, settled_ = 0, speedIntegral_ = 0;
    int replans_ = 0;
    bool reverse_ = false;
    autopilot::GroundPose target_;
};

}  // namespace lh::app
